#pragma once

// Copies, moves, deletes and renames lists of files and folders in one operation, with the
// operation codes and the 16-bit flag word of the classic shell file operation. Runs without
// any user interface: nothing is asked, so an operation is never aborted by a user.

#include <QString>
#include <QStringList>

#include <initializer_list>

enum TSHFileOperationType : int { fotCopy, fotMove, fotDelete, fotRename };

// Value i stands for bit 2^i of the flag word.
enum TSHFileOperationFlag : int {
    fofMultiDestFiles,
    fofConfirmMouse,
    fofSilent,
    fofRenameOnCollision,
    fofNoConfirmation,
    fofWantMappingHandle,
    fofAllowUndo,
    fofFilesOnly,
    fofSimpleProgress,
    fofNoConfirmMakeDir,
    fofNoErrorUI,
    fofNoCopySecurityAttributes,
    fofNoRecursion,
    fofNoConnectedElements,
    fofWantNukeWarning,
    fofNoRecurseReparse,
};

// The operation codes of the flag-word interface.
inline constexpr int SHFO_FO_MOVE = 1;
inline constexpr int SHFO_FO_COPY = 2;
inline constexpr int SHFO_FO_DELETE = 3;
inline constexpr int SHFO_FO_RENAME = 4;

// FileOpResult: 0 on success, otherwise the first failure met.
enum TSHFileOperationErgebnis : int {
    SHFO_ERFOLG = 0,
    SHFO_KEINE_QUELLE = 1,        // the source list is empty
    SHFO_QUELLE_FEHLT = 2,        // a named source does not exist
    SHFO_ZIELE_UNPASSEND = 3,     // no target, or a target count that fits neither rule
    SHFO_ZIEL_VORHANDEN = 4,      // the target exists and may not be replaced
    SHFO_ZIEL_IN_QUELLE = 5,      // a folder would be copied or moved into itself
    SHFO_FEHLGESCHLAGEN = 6,      // the file system refused a step
    SHFO_UNBEKANNTE_OPERATION = 7 // an operation code other than 1 to 4
};

// The set of TSHFileOperationFlag values.
class TSHFileOperationFlags
{
public:
    constexpr TSHFileOperationFlags() = default;
    constexpr TSHFileOperationFlags(std::initializer_list<TSHFileOperationFlag> aFlags)
    {
        for (TSHFileOperationFlag flag : aFlags)
            Include(flag);
    }
    static constexpr TSHFileOperationFlags FromBits(quint16 aBits)
    {
        TSHFileOperationFlags flags;
        flags.fBits = aBits;
        return flags;
    }

    constexpr bool Contains(TSHFileOperationFlag aFlag) const { return (fBits & Bit(aFlag)) != 0; }
    constexpr void Include(TSHFileOperationFlag aFlag) { fBits = static_cast<quint16>(fBits | Bit(aFlag)); }
    constexpr void Exclude(TSHFileOperationFlag aFlag) { fBits = static_cast<quint16>(fBits & ~Bit(aFlag)); }
    constexpr bool IsEmpty() const { return fBits == 0; }
    constexpr quint16 Bits() const { return fBits; }
    constexpr bool operator==(const TSHFileOperationFlags&) const = default;

private:
    static constexpr unsigned Bit(TSHFileOperationFlag aFlag) { return 1u << static_cast<unsigned>(aFlag); }
    quint16 fBits = 0;
};

class TSHFileOperation
{
public:
    TSHFileOperation() = default;

    const QStringList& SourceList() const { return FSourceList; }
    QStringList& SourceList() { return FSourceList; }
    void SetSourceList(const QStringList& aList) { FSourceList = aList; }
    const QStringList& TargetList() const { return FTargetList; }
    QStringList& TargetList() { return FTargetList; }
    void SetTargetList(const QStringList& aList) { FTargetList = aList; }
    // The first line of the list (empty for an empty list); setting replaces the whole list by
    // the lines of the text.
    QString SourceFile() const;
    void SetSourceFile(const QString& aText);
    QString TargetFile() const;
    void SetTargetFile(const QString& aText);

    // Kept for callers that name their operation; nothing shows progress here.
    const QString& SimpleProgressTitle() const { return FSimpleProgressTitle; }
    void SetSimpleProgressTitle(const QString& aTitle) { FSimpleProgressTitle = aTitle; }

    TSHFileOperationType Operation() const { return FOperation; }
    void SetOperation(TSHFileOperationType aOperation);
    int APIOperation() const { return FAPIOperation; }
    // Keeps the code as the one to run; Operation becomes the matching type (fotCopy for codes
    // other than 1, 3 and 4).
    void SetOperationByAPI(int aOperation);

    TSHFileOperationFlags Flags() const { return FFlags; }
    void SetFlags(TSHFileOperationFlags aFlags);
    quint16 APIFlags() const { return FAPIFlags; }
    void SetFlagsByAPI(quint16 aFlags);

    bool Aborted() const { return FAborted; }
    int FileOpResult() const { return FFileOpResult; }

    // Empties both lists and clears the outcome; operation and flags stay.
    void Reset();

    // Runs the operation on every source and returns FileOpResult. Copy and move take one
    // target per source, or one target folder for all sources (created when missing); a
    // target that is an existing folder receives the source under its own name. Sources may
    // end in a wildcard mask ("*.*" matches every name). An existing file is replaced only with
    // fofNoConfirmation, or a free name is chosen with fofRenameOnCollision; folders merge.
    // Symbolic links are copied, moved and deleted as links, never followed.
    int ExecuteOperation();

private:
    int Ausfuehren();

    QStringList FSourceList;
    QStringList FTargetList;
    QString FSimpleProgressTitle;
    TSHFileOperationType FOperation = fotCopy;
    int FAPIOperation = SHFO_FO_COPY;
    TSHFileOperationFlags FFlags;
    quint16 FAPIFlags = 0;
    bool FAborted = false;
    int FFileOpResult = SHFO_ERFOLG;
};
