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

    Action action() const { return m_action; }
    /// The `errno` value.
    int code() const { return m_code; }
    bool isNotFound() const;
    bool isPermissionDenied() const;

private:
    Action m_action;
    int m_code;
};

} // namespace brumelo
