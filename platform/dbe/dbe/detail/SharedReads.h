#pragma once

namespace dbe::detail {

// A storage's shared read transaction as cursors reading ahead enter it (see Cursor::prefetchFirst):
// reads between enterReads and leaveReads share one lock of the storage.
class SharedReads {
public:
    virtual void enterReads() = 0;
    virtual void leaveReads() = 0;

protected:
    ~SharedReads() = default;
};

} // namespace dbe::detail
