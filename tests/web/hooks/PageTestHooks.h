#pragma once

namespace eng {
class WebGlRenderer;
class WebHost;
}  // namespace eng

namespace pagetest {

// Gives the hooks the page's host and its WebGL renderer (null on the software fallback).
void install(eng::WebHost& host, eng::WebGlRenderer* renderer);

}  // namespace pagetest
