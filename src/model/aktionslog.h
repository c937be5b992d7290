#pragma once

// A pending-actions file kept as a log. The line of an action is appended when the action is
// taken; when it has run (or went elsewhere), a short record naming the line's place is
// appended; the file is rewritten only when its dead lines outweigh the live ones, and removed
// once nothing in it is live. So taking and completing an action costs the same however long the
// line is, and whatever was taken is on disk from that moment.
//
// The file stays one action line per line: a record is a line of its own that starts with '#',
// which no action line does. A reader that knows the records (Lesen) sees the live lines only.
// A record "#L <place>" says that the line's action was sent to the server: a program killed
// before its answer finds it possibly stored. A record "#T <id>" says that the tournament whose
// folder holds the file has that central id:
// it stays (and is written again at every rewrite) until the tournament's own file has taken the
// id, so that a program killed in between still finds it.
//
// Every write goes through one object per file, on one thread; the object knows the file's
// length and the number of live and dead lines it wrote.

#include <QString>
#include <QStringList>

#include <vector>

#include <tl/expected.hpp>

class TAktionslog
{
public:
    // A live action line and the byte at which it starts: the line's place, which a completion
    // record names.
    struct TZeile
    {
        qint64 Stelle = 0;
        QString Text;
        // It was sent to the server and no answer was noted: it may be stored.
        bool AmWerk = false;
    };
    struct TInhalt
    {
        std::vector<TZeile> Offen;
        // The last tournament id a "#T" record gave (-1: none).
        qint64 TurnierID = -1;
        // Lines or records that could not be read, as they stand (without a record's own).
        QStringList Unlesbar;
        // The file holds dead lines or records: a rewrite would make it smaller.
        bool Kompaktierbar = false;
    };

    // How many dead lines the file may hold beyond its live ones before it is rewritten.
    static constexpr int MindestTot = 64;

    // The live lines of aPfad with their places (nothing when it does not exist). A last line
    // without its end is an append that did not finish: it is left out.
    [[nodiscard]] static TInhalt Lesen(const QString& aPfad);
    // The live action lines of aPfad, in order.
    [[nodiscard]] static QStringList OffeneZeilen(const QString& aPfad);
    // Whether aPfad holds a live action line.
    [[nodiscard]] static bool HatOffene(const QString& aPfad);

    TAktionslog() = default;
    // Each action line appended is brought to the disk before it returns when aSynchron (a
    // power cut then loses no action that was taken; it costs about a millisecond).
    explicit TAktionslog(bool aSynchron) : FSynchron(aSynchron) {}

    // The file this object writes from now on (empty: none). Its counts start from aInhalt, as
    // read from it (or from nothing).
    void Setze(const QString& aPfad, const TInhalt& aInhalt);
    void Setze(const QString& aPfad) { Setze(aPfad, TInhalt()); }
    [[nodiscard]] const QString& Pfad() const { return FPfad; }
    [[nodiscard]] int Live() const { return FLive; }
    [[nodiscard]] int Tot() const { return FTot; }

    // Appends an action line; its place.
    tl::expected<qint64, QString> Anhaengen(const QString& aZeile);
    // Appends action lines in one write, all or none; their places.
    tl::expected<std::vector<qint64>, QString> AnhaengenAlle(const std::vector<QString>& aZeilen);
    // The line at aStelle is done. The file is removed when nothing is live in it and no id
    // record has to stay (see Kompaktieren).
    tl::expected<void, QString> Erledigt(qint64 aStelle);
    // The line at aStelle is sent to the server now.
    tl::expected<void, QString> AmWerk(qint64 aStelle);
    // Appends the record that the folder's tournament has the central id aID; it stays until
    // IDGesichert.
    tl::expected<void, QString> TurnierIDMerken(qint64 aID);
    // The tournament's own file holds aID now: a later rewrite or removal lets the record go.
    void IDGesichert(qint64 aID);
    [[nodiscard]] qint64 OffeneTurnierID() const { return FTurnierID; }
    // The dead part outweighs the live one (or nothing is live): a rewrite with the live lines is
    // due, which the owner makes with Ersetzen (it alone knows their order).
    [[nodiscard]] bool KompaktierenFaellig() const;
    // Rewrites the file as a whole with aZeilen (ahead of them the id record that has to stay),
    // in one step; no lines and no such record remove it. The new place of each line, in order.
    tl::expected<std::vector<qint64>, QString> Ersetzen(const QStringList& aZeilen);

private:
    tl::expected<void, QString> Schreiben(const QByteArray& aBytes, qint64* aStelle, bool aSync);

    QString FPfad;
    bool FSynchron = true;
    // The file's length (-1: not known yet; it is looked at before the next append).
    qint64 FLaenge = -1;
    int FLive = 0;
    int FTot = 0;
    // The id whose record has to stay (-1: none).
    qint64 FTurnierID = -1;
};
