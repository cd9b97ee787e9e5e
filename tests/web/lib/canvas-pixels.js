// Reads the page's WebGL canvas with gl.readPixels: top row first, straight colour (as the
// software renderer's PNGs). `before`, [name, ...arguments] of a function on Module (a test
// export that draws the frame now), runs first in the same task, so the drawing buffer is
// still there.
'use strict';

async function canvasPixels(page, before = null) {
    return page.evaluate((before) => {
        if (before) Module[before[0]](...before.slice(1));
        const canvas = document.getElementById('canvas');
        const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
        const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
        const px = new Uint8Array(w * h * 4);
        gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
        const out = new Uint8Array(w * h * 4);
        for (let y = 0; y < h; ++y) out.set(px.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
        for (let i = 0; i < out.length; i += 4) {
            const a = out[i + 3];
            if (a === 0 || a === 255) continue;
            for (let c = 0; c < 3; ++c) out[i + c] = Math.min(255, Math.floor((out[i + c] * 255 + (a >> 1)) / a));
        }
        return { width: w, height: h, data: Array.from(out) };
    }, before);
}

module.exports = { canvasPixels };
