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

// The reads of a scope in one read transaction (none when given none): a read of several statements
// takes the storage's lock once instead of at each.
class HeldReads {
public:
    explicit HeldReads(SharedReads *reads) : reads_(reads)
    {
        if (reads_)
            reads_->enterReads();
    }
    ~HeldReads()
    {
        if (reads_)
            reads_->leaveReads();
    }
    HeldReads(const HeldReads &) = delete;
    HeldReads &operator=(const HeldReads &) = delete;

private:
    SharedReads *reads_;
};

} // namespace dbe::detail
