#pragma once

namespace readerlink {

// The records window's running counter of a download. The polled download
// reports through it whichever window started the download; the records
// window passes its counter label, other windows pass the records window's
// counter when it is open, or nothing.
class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;
    // The number of records read so far.
    virtual void setRecordCount(int count) = 0;
};

} // namespace readerlink
