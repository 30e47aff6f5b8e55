/*
 * Declares the failures of the RC522 reader as one error type, with a case that code can test and
 * a function for each case that supplies the text.
 */
#pragma once

#include "base/Error.h"

namespace brumelo {

// A new case also needs a function below, and its text in the source file.
enum class RC522ReaderErrorCase {
    open,
    reader,
    noPort,
    configure,
    disconnected,
    alreadyBusy,
    notReady,
    timeout,
    invalidResponse,
    verificationFailed,
    firmwareNeedsUpdate,
};

class RC522ReaderError : public CasedError<RC522ReaderErrorCase>
{
public:
    // The reason is inserted into the text as it stands.
    static RC522ReaderError open(const QString &port, const QString &reason);
    /// What the reader itself reported; `code` is 0 when it gave none.
    static RC522ReaderError reader(const QString &message, qint64 code);
    static RC522ReaderError noPort();
    static RC522ReaderError configure();
    static RC522ReaderError disconnected();
    static RC522ReaderError alreadyBusy();
    static RC522ReaderError notReady();
    static RC522ReaderError timeout();
    static RC522ReaderError invalidResponse();
    static RC522ReaderError verificationFailed();
    static RC522ReaderError firmwareNeedsUpdate();

private:
    using CasedError::CasedError;
};

} // namespace brumelo
