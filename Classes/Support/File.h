#pragma once

#include <optional>
#include <string>
#include <string_view>

// One file of the writable folder, opened with an fopen mode. Reading modes see the file as it was when opened;
// writing modes collect the bytes and replace the file whole when it is closed, so that a failed write leaves the
// old file in place. Keep one on the stack for the length of one write.
class File
{
public:
    File() = default;
    virtual ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // "r", "w", "a", each optionally with "+" and "b". False when a reading mode finds no file, or the name would
    // leave the writable folder.
    bool Open(std::string_view name, std::string_view mode);
    // 0 once closed (for a writing mode: once the file has been replaced); EOF when the replacement failed and the
    // old file stays. 0 when nothing was open.
    int Close();
    bool IsOpen() const { return open_; }

    int Write(const void* data, int length);
    int Read(void* buffer, int length);
    int WriteAt(int offset, const void* data, int length);
    int ReadAt(int offset, void* buffer, int length);
    int GetSize() const;
    void Rewind();

    // Whole-file reads: from the writable folder, and from the packaged resources. nullopt when missing.
    static std::optional<std::string> ReadWritableFile(std::string_view name);
    static std::optional<std::string> ReadResourceFile(std::string_view name);
    // Replaces a file of the writable folder whole: false, with the old file kept, when that fails.
    static bool WriteWritableFile(std::string_view name, std::string_view contents);

private:
    std::string name_;
    std::string contents_;
    size_t position_ = 0;
    bool open_ = false;
    bool readable_ = false;
    bool writable_ = false;
    bool appending_ = false;
    bool changed_ = false;
};
