/*
 * Holds an opened file's bytes in memory. Open loads them or starts with none, Read and Write move
 * position_ through contents_, and Close passes the bytes on to the writable folder if they are to
 * replace the file. A failed replacement shows only in the result of Close, which the destructor
 * drops, so a caller who needs to know calls Close itself.
 */
#include "Classes/Support/File.h"

#include "Engine/Stage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

File::~File()
{
    Close();
}

bool File::Open(std::string_view name, std::string_view mode)
{
    // An object that is opened again first finishes its previous file, even if the new Open then
    // fails.
    Close();
    if (mode.empty() || ke::stage().files().writablePath(name).empty())
        return false;
    // The "+" is found anywhere, so "r+b" and "rb+" mean the same; "b" changes nothing.
    const bool update = mode.find('+') != std::string_view::npos;
    std::optional<std::string> existing;
    switch (mode.front())
    {
    case 'r':
        existing = ReadWritableFile(name);
        if (!existing)
            return false;
        readable_ = true;
        // With "r+", changed_ stays false until a Write, so closing after reads alone leaves the
        // file untouched.
        writable_ = update;
        break;
    case 'w':
        existing.emplace();
        readable_ = update;
        writable_ = true;
        changed_ = true; // even an empty file replaces the old one
        break;
    case 'a':
        // A missing file counts as empty and is created at Close even without a Write, since
        // changed_ is set below.
        existing = ReadWritableFile(name);
        if (!existing)
            existing.emplace();
        readable_ = update;
        writable_ = true;
        appending_ = true;
        changed_ = true;
        break;
    default:
        return false;
    }
    name_.assign(name);
    contents_ = std::move(*existing);
    position_ = 0;
    open_ = true;
    return true;
}

int File::Close()
{
    if (!open_)
        return 0;
    const bool replace = writable_ && changed_;
    const bool written = !replace || WriteWritableFile(name_, contents_);
    open_ = readable_ = writable_ = appending_ = changed_ = false;
    contents_.clear();
    name_.clear();
    position_ = 0;
    return written ? 0 : EOF;
}

int File::Write(const void* data, int length)
{
    if (!open_ || !writable_ || length <= 0)
        return 0;
    // Appending ignores the position that WriteAt or Rewind has set.
    if (appending_)
        position_ = contents_.size();
    const auto count = static_cast<size_t>(length);
    // A gap is filled with zero bytes: with 2 bytes held, WriteAt(5, data, 3) gives 8 bytes, of
    // which 2 to 4 are zero.
    if (contents_.size() < position_ + count)
        contents_.resize(position_ + count);
    std::memcpy(contents_.data() + position_, data, count);
    position_ += count;
    changed_ = true;
    return length;
}

int File::Read(void* buffer, int length)
{
    if (!open_ || !readable_ || length <= 0 || position_ >= contents_.size())
        return 0;
    // A read near the end is cut short: 10 bytes, position 8 and length 4 give 2.
    const size_t count = std::min(static_cast<size_t>(length), contents_.size() - position_);
    std::memcpy(buffer, contents_.data() + position_, count);
    position_ += count;
    return static_cast<int>(count);
}

int File::WriteAt(int offset, const void* data, int length)
{
    if (!open_ || offset < 0)
        return 0;
    position_ = static_cast<size_t>(offset);
    return Write(data, length);
}

int File::ReadAt(int offset, void* buffer, int length)
{
    if (!open_ || offset < 0)
        return 0;
    position_ = static_cast<size_t>(offset);
    return Read(buffer, length);
}

int File::GetSize() const
{
    return open_ ? static_cast<int>(contents_.size()) : 0;
}

void File::Rewind()
{
    position_ = 0;
}

std::optional<std::string> File::ReadWritableFile(std::string_view name)
{
    return ke::stage().files().readWritable(name);
}

std::optional<std::string> File::ReadResourceFile(std::string_view name)
{
    return ke::stage().files().readResource(name);
}

bool File::WriteWritableFile(std::string_view name, std::string_view contents)
{
    return ke::stage().files().writeWritable(name, contents);
}
