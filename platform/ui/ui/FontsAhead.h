#pragma once

#include <thread>

namespace ui {

// The font list the first window with text needs (fontconfig's configuration files and caches, and
// Qt's list made from them: some milliseconds), made on a thread of its own while the program does
// other work of the start, such as opening its data. The thread is joined before any window is made
// (`finish`, or at the latest when this goes), so that no window waits on it or races it. Fontconfig
// reads the environment meanwhile: nothing may change the environment while the list is made, which
// is why only the program's own start makes one, not the kit's application object.
class FontsAhead {
public:
    FontsAhead();
    ~FontsAhead();
    FontsAhead(const FontsAhead &) = delete;
    FontsAhead &operator=(const FontsAhead &) = delete;

    // Waits until the list is made; a second call returns at once.
    void finish();

private:
    std::thread reader_;
};

// Moves the calling thread off processor `cpu` for the rest of its life, where the process may run
// on another one; false (nothing changed) where it may not, or `cpu` is negative (not known). A
// thread made to run beside its maker starts on the maker's processor, and on a busy machine it
// stays there, taking turns with the maker instead of running beside it.
bool keepOffProcessor(int cpu);

} // namespace ui
