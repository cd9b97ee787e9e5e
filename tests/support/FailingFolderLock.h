#pragma once

namespace testsupport {

// While one lives, flock() fails with ENOLCK in this test program, as it does on some network
// homes: the save folder cannot be locked. This program's definition of flock stands in for the
// C library's, so the stores under test (and forked copies) see the failure.
class FailingFolderLock {
  public:
    FailingFolderLock();
    ~FailingFolderLock();
    FailingFolderLock(const FailingFolderLock&) = delete;
    FailingFolderLock& operator=(const FailingFolderLock&) = delete;
};

}  // namespace testsupport
