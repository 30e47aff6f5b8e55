/*
 * Reaches smart cards through PC/SC. A `PcscSession` connects to a reader and holds a transaction
 * on its card until it is destroyed, on a `Context` of its own, while `readerNames` needs one just
 * for the call. `beginSession` turns the results that mean an absent card into null, and `check`
 * turns other failures into a `SmartCardError` with a German text.
 */
#include "platform/devices/SmartCard.h"

#include "base/Text.h"

#include <array>

#include <winscard.h>

namespace brumelo {

namespace {

QString describe(LONG result)
{
    switch (result) {
    case SCARD_W_REMOVED_CARD:
    case SCARD_W_RESET_CARD:
    case SCARD_E_NO_SMARTCARD:
        return "Die Karte wurde zu früh vom Reader genommen.";
    case SCARD_W_UNRESPONSIVE_CARD:
    case SCARD_E_NOT_TRANSACTED:
        return "Die Karte antwortet nicht. Lege sie erneut auf den Reader.";
    case SCARD_E_SHARING_VIOLATION:
        return "Ein anderes Programm verwendet gerade den Reader.";
    case SCARD_W_SECURITY_VIOLATION:
        return "Das System hat den Zugriff auf den Reader verweigert.";
    case SCARD_E_READER_UNAVAILABLE:
    case SCARD_E_NO_SERVICE:
    // What a client hears when the daemon goes away during an operation.
    case SCARD_F_COMM_ERROR:
        return "Die Verbindung zum Reader wurde unterbrochen.";
    default:
        return formatted("Der Smartcard-Dienst meldet einen Fehler: %1", pcsc_stringify_error(result));
    }
}

void check(LONG result)
{
    if (result != SCARD_S_SUCCESS)
        throw SmartCardError(describe(result));
}

// Applies to the start of a session only. SCARD_W_REMOVED_CARD gives null from `beginSession`, but
// the same code from `transmit` goes through `check` and is thrown.
bool meansNoCard(LONG result)
{
    return result == SCARD_E_NO_SERVICE || result == SCARD_E_UNKNOWN_READER
           || result == SCARD_E_READER_UNAVAILABLE || result == SCARD_E_NO_SMARTCARD
           || result == SCARD_W_REMOVED_CARD;
}

/// A connection to pcscd. None is kept between operations: the daemon exits when idle and may be
/// restarted, and either would leave a kept one dead for good.
class Context
{
public:
    Context() : m_result(SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &m_handle)) {}
    // A copy would release the same handle a second time.
    Q_DISABLE_COPY_MOVE(Context)

    ~Context()
    {
        if (m_result == SCARD_S_SUCCESS)
            SCardReleaseContext(m_handle);
    }

    LONG result() const { return m_result; }
    SCARDCONTEXT handle() const { return m_handle; }

private:
    // Must stay declared before `m_result`: members are initialized in this order, so the zero is
    // written first and the call that yields `m_result` then fills in the handle. The other way
    // round, the zero would erase it.
    SCARDCONTEXT m_handle = 0;
    LONG m_result;
};

class PcscSession : public SmartCardSession
{
public:
    // Undoes `begin` in reverse, and only the steps that succeeded. `m_context` is destroyed after
    // this body, so the card handle is still valid here.
    ~PcscSession() override
    {
        if (m_isInTransaction)
            SCardEndTransaction(m_card, SCARD_LEAVE_CARD);
        if (m_isConnected)
            SCardDisconnect(m_card, SCARD_LEAVE_CARD);
    }

    LONG begin(const QString &readerName)
    {
        if (m_context.result() != SCARD_S_SUCCESS)
            return m_context.result();

        // The connection itself is shared with other programs; it is the transaction below that
        // keeps them off the card.
        LONG result = SCardConnect(m_context.handle(), readerName.toUtf8().constData(), SCARD_SHARE_SHARED,
                                   SCARD_PROTOCOL_ANY, &m_card, &m_protocol);
        m_isConnected = result == SCARD_S_SUCCESS;
        if (m_isConnected)
            result = SCardBeginTransaction(m_card);
        // After a failed connection `result` still holds that failure, so this is false as well.
        // If only the transaction fails, the destructor just disconnects.
        m_isInTransaction = result == SCARD_S_SUCCESS;
        return result;
    }

    QByteArray atr() const override
    {
        std::array<BYTE, MAX_ATR_SIZE> bytes{};
        // Goes in as the room in the buffer and comes back as the length of the answer.
        DWORD size = bytes.size();
        check(SCardStatus(m_card, nullptr, nullptr, nullptr, nullptr, bytes.data(), &size));
        return {reinterpret_cast<const char *>(bytes.data()), qsizetype(size)};
    }

    QByteArray transmit(const QByteArray &command) override
    {
        std::array<BYTE, MAX_BUFFER_SIZE> response{};
        DWORD size = response.size();
        // The header has to match the protocol that SCardConnect settled on.
        check(SCardTransmit(m_card, m_protocol == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1,
                            reinterpret_cast<const BYTE *>(command.constData()), command.size(), nullptr,
                            response.data(), &size));
        return {reinterpret_cast<const char *>(response.data()), qsizetype(size)};
    }

private:
    Context m_context;
    SCARDHANDLE m_card = 0;
    DWORD m_protocol = 0;
    bool m_isConnected = false;
    bool m_isInTransaction = false;
};

class PcscService : public SmartCardService
{
public:
    QStringList readerNames() override
    {
        const Context context;
        char *names = nullptr;
        // Makes the library allocate the list itself. That is why the address of `names` is
        // passed, and why the memory goes back through SCardFreeMemory while the context is still
        // open.
        DWORD size = SCARD_AUTOALLOCATE;
        if (context.result() != SCARD_S_SUCCESS
            || SCardListReaders(context.handle(), nullptr, reinterpret_cast<char *>(&names), &size)
                   != SCARD_S_SUCCESS)
            return {};

        // The names follow one another, each ended by a null, with one more null at the end. The
        // explicit size reads past the first of them: "A\0B\0\0" has size 5 and splits into "A"
        // and "B", the empty parts being skipped.
        const QString list = QString::fromUtf8(names, qsizetype(size));
        SCardFreeMemory(context.handle(), names);
        return list.split(QChar::Null, Qt::SkipEmptyParts);
    }

    std::unique_ptr<SmartCardSession> beginSession(const QString &readerName) override
    {
        auto session = std::make_unique<PcscSession>();
        // On a failure the session is destroyed on the way out, which undoes whatever `begin` had
        // achieved.
        const LONG result = session->begin(readerName);
        if (meansNoCard(result))
            return nullptr;
        check(result);
        return session;
    }
};

} // namespace

std::shared_ptr<SmartCardService> hostSmartCards()
{
    return std::make_shared<PcscService>();
}

} // namespace brumelo
