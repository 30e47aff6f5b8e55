#pragma once

#include "base/Error.h"
#include "base/Path.h"

namespace brumelo {

/// The German description of an `errno` value, as a whole sentence.
QString systemErrorText(int code);

class FileError : public Error
{
public:
    enum Action { read, write, create, move, remove, trash };

    FileError(Action action, const Path &path, int code);
    /// A move of `path` to `destination`, named as the user finds it there ("02/003.mp3").
    FileError(const Path &path, const QString &destination, int code);

    Action action() const { return m_action; }
    /// The `errno` value.
    int code() const { return m_code; }
    bool isNotFound() const;
    bool isPermissionDenied() const;

private:
    Action m_action;
    int m_code;
};

/// Runs `step`, and makes a file error of it name `file`: the one that the user knows, where the step
/// works on a working copy or name.
template <typename Step>
void naming(const Path &file, Step step)
{
    try {
        step();
    } catch (const FileError &error) {
        throw FileError(error.action(), file, error.code());
    }
}

} // namespace brumelo
