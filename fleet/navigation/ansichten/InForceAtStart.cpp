// Compiled into every program that links the navigation set (an interface
// source of fleet_navigation, see CMakeLists.txt): before main() runs, the
// dialogs and views are in force for the extenders, whatever path of the
// program, its tests or benchmarks opens them. Every such program compiles
// this file, so it names the one function it needs instead of including
// DialogsAndViews.h and with it Qt.
namespace nav {
void PutDialogsAndViewsInForce();
} // namespace nav

namespace {

struct InForceAtStart {
    InForceAtStart() { nav::PutDialogsAndViewsInForce(); }
} inForceAtStart;

} // namespace
