#pragma once

namespace eng {
class WebGlRenderer;
class WebHost;
}  // namespace eng
class Main;

namespace pagetest {

// Gives the hooks the page's host, its WebGL renderer (null on the software fallback) and the
// program.
void install(eng::WebHost& host, eng::WebGlRenderer* renderer, const Main& game);

}  // namespace pagetest
