// Compares a frame read from the page's canvas with a reference PNG, inside the page (the
// browser decodes the PNG, so the tests need no picture library). Gives the largest and the
// mean channel difference, the share of pixels with a channel more than 2 off, and PNGs of the
// frame and of the differences (x16, red where more than 2 off).
'use strict';

async function compareInPage(page, frame, referenceUrl) {
    return page.evaluate(async ({ frame, referenceUrl }) => {
        const blob = await (await fetch(referenceUrl)).blob();
        const bitmap = await createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
        const w = bitmap.width, h = bitmap.height;
        const ref = new OffscreenCanvas(w, h).getContext('2d', { willReadFrequently: true });
        ref.drawImage(bitmap, 0, 0);
        const expected = ref.getImageData(0, 0, w, h).data;
        const result = { width: w, height: h, max: 0, mean: 0, over2: 0 };
        const toPng = async (pixels, pw, ph) => {
            const c = new OffscreenCanvas(pw, ph);
            c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), pw, ph), 0, 0);
            const b = await c.convertToBlob({ type: 'image/png' });
            const bytes = new Uint8Array(await b.arrayBuffer());
            let s = '';
            for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
            return 'data:image/png;base64,' + btoa(s);
        };
        result.actualPng = await toPng(frame.data, frame.width, frame.height);
        if (frame.width !== w || frame.height !== h) {
            result.max = 255;
            result.mean = 255;
            result.over2 = 1;
            result.diffPng = result.actualPng;
            return result;
        }
        const diff = new Uint8ClampedArray(w * h * 4);
        let sum = 0, over = 0;
        for (let i = 0; i < w * h * 4; i += 4) {
            let m = 0;
            for (let c = 0; c < 4; ++c) {
                const d = Math.abs(frame.data[i + c] - expected[i + c]);
                sum += d;
                if (d > m) m = d;
            }
            if (m > result.max) result.max = m;
            if (m > 2) over++;
            diff[i] = m > 2 ? 255 : Math.min(255, m * 16);
            diff[i + 1] = diff[i + 2] = m > 2 ? 0 : Math.min(255, m * 16);
            diff[i + 3] = 255;
        }
        result.mean = sum / (w * h * 4);
        result.over2 = over / (w * h);
        result.diffPng = await toPng(diff, w, h);
        return result;
    }, { frame, referenceUrl });
}

module.exports = { compareInPage };
