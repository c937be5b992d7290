#include "model/aktionslog.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSet>

#include "utility/codepage.h"
#include "utility/nxlogging.h"
#include "utility/textzeilendatei.h"

namespace {

constexpr char kAktionslogErledigt[] = "#E ";
constexpr char kAktionslogTurnier[] = "#T ";
constexpr char kAktionslogAmWerk[] = "#L ";
const QByteArray kAktionslogZeilenende = QByteArrayLiteral("\r\n");

QString AktionslogFehler(const QString& aPfad, int aFehler)
{
    return QStringLiteral("%1 konnte nicht geschrieben werden: %2").arg(aPfad, QString::fromLocal8Bit(std::strerror(aFehler)));
}

// One physical line whatever the text holds.
void HaengeAktionszeileAn(QByteArray& aBytes, const QString& aZeile)
{
    QByteArray z = aZeile.toUtf8();
    z.replace('\r', ' ');
    z.replace('\n', ' ');
    aBytes += z;
    aBytes += kAktionslogZeilenende;
}

} // namespace

TAktionslog::TInhalt TAktionslog::Lesen(const QString& aPfad)
{
    TInhalt inhalt;
    QFile datei(aPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return inhalt;
    const QByteArray bytes = datei.readAll();
    std::vector<TZeile> zeilen;
    QSet<qint64> erledigt;
    QSet<qint64> amWerk;
    int records = 0;
    qsizetype anfang = 0;
    while (anfang < bytes.size()) {
        const qsizetype ende = bytes.indexOf('\n', anfang);
        if (ende < 0) {
            // An append that did not finish: the next append cuts it off.
            if (TNxLogger* log = getDefaultLogger())
                log->warn(QStringLiteral("Aktionslog"), BruchstueckText(aPfad, bytes.sliced(anfang), QStringLiteral("übersprungen")));
            inhalt.Kompaktierbar = true;
            break;
        }
        const QByteArray zeile = bytes.sliced(anfang, ende - anfang).trimmed();
        const qint64 stelle = anfang;
        anfang = ende + 1;
        if (zeile.isEmpty())
            continue;
        if (zeile.startsWith('#')) {
            ++records;
            bool ok = false;
            if (zeile.startsWith(kAktionslogErledigt)) {
                const qint64 wert = zeile.mid(3).trimmed().toLongLong(&ok);
                if (ok)
                    erledigt.insert(wert);
            } else if (zeile.startsWith(kAktionslogAmWerk)) {
                const qint64 wert = zeile.mid(3).trimmed().toLongLong(&ok);
                if (ok)
                    amWerk.insert(wert);
            } else if (zeile.startsWith(kAktionslogTurnier)) {
                const qint64 wert = zeile.mid(3).trimmed().toLongLong(&ok);
                ok = ok && wert > 0;
                if (ok)
                    inhalt.TurnierID = wert;
            }
            if (!ok)
                inhalt.Unlesbar.append(DekodiereUtf8OderWindows1252(zeile));
            continue;
        }
        zeilen.push_back({stelle, DekodiereUtf8OderWindows1252(zeile)});
    }
    for (TZeile& z : zeilen) {
        if (erledigt.contains(z.Stelle))
            continue;
        z.AmWerk = amWerk.contains(z.Stelle);
        inhalt.Offen.push_back(std::move(z));
    }
    // Records beyond a single id record, or lines done: a rewrite drops them.
    inhalt.Kompaktierbar = inhalt.Kompaktierbar || inhalt.Offen.size() != zeilen.size()
                           || records > (inhalt.TurnierID > 0 ? 1 : 0);
    return inhalt;
}

QStringList TAktionslog::OffeneZeilen(const QString& aPfad)
{
    QStringList zeilen;
    for (TZeile& z : Lesen(aPfad).Offen)
        zeilen.append(std::move(z.Text));
    return zeilen;
}

bool TAktionslog::HatOffene(const QString& aPfad)
{
    return !Lesen(aPfad).Offen.empty();
}

void TAktionslog::Setze(const QString& aPfad, const TInhalt& aInhalt)
{
    FPfad = aPfad;
    FLaenge = -1;
    FLive = static_cast<int>(aInhalt.Offen.size());
    // Whatever else the file holds counts as dead until the next rewrite.
    FTot = aInhalt.Kompaktierbar ? MindestTot : 0;
    FTurnierID = aInhalt.TurnierID;
}

tl::expected<void, QString> TAktionslog::Schreiben(const QByteArray& aBytes, qint64* aStelle, bool aSync)
{
    if (FPfad.isEmpty())
        return tl::make_unexpected(QStringLiteral("keine Datei"));
    QFile datei(FPfad);
    if (!datei.open(QIODevice::ReadWrite | QIODevice::Append))
        return tl::make_unexpected(datei.errorString().isEmpty() ? AktionslogFehler(FPfad, errno)
                                                                 : QStringLiteral("%1 konnte nicht geöffnet werden: %2")
                                                                       .arg(FPfad, datei.errorString()));
    if (FLaenge < 0) {
        // First write since the file was named: a last line an earlier process left unfinished
        // is cut off, so that this line starts a line of its own.
        const auto bruchstueck = EntferneBruchstueck(datei);
        if (!bruchstueck)
            return tl::make_unexpected(bruchstueck.error());
        FLaenge = datei.size();
    }
    const qint64 stelle = FLaenge;
    if (const auto geschrieben = SchreibeGanzeZeilen(datei, aBytes, FLaenge); !geschrieben) {
        // The file is as it was: the length is looked at again before the next try.
        FLaenge = -1;
        return tl::make_unexpected(geschrieben.error());
    }
    FLaenge += aBytes.size();
    if (aSync && FSynchron && ::fdatasync(datei.handle()) != 0) {
        const int fehler = errno;
        return tl::make_unexpected(AktionslogFehler(FPfad, fehler));
    }
    if (aStelle)
        *aStelle = stelle;
    return {};
}

tl::expected<qint64, QString> TAktionslog::Anhaengen(const QString& aZeile)
{
    auto stellen = AnhaengenAlle({aZeile});
    if (!stellen)
        return tl::make_unexpected(stellen.error());
    return stellen->front();
}

tl::expected<std::vector<qint64>, QString> TAktionslog::AnhaengenAlle(const std::vector<QString>& aZeilen)
{
    std::vector<qint64> stellen;
    QByteArray bytes;
    for (const QString& zeile : aZeilen) {
        stellen.push_back(bytes.size());
        HaengeAktionszeileAn(bytes, zeile);
    }
    if (aZeilen.empty())
        return stellen;
    qint64 anfang = 0;
    if (auto geschrieben = Schreiben(bytes, &anfang, true); !geschrieben)
        return tl::make_unexpected(geschrieben.error());
    for (qint64& stelle : stellen)
        stelle += anfang;
    FLive += static_cast<int>(aZeilen.size());
    return stellen;
}

tl::expected<void, QString> TAktionslog::Erledigt(qint64 aStelle)
{
    FLive = std::max(0, FLive - 1);
    ++FTot;
    if (FLive == 0 && FTurnierID <= 0) {
        // Nothing live: the file goes as a whole, which also ends every record in it.
        if (QFile::exists(FPfad) && !QFile::remove(FPfad))
            return tl::make_unexpected(QStringLiteral("%1 konnte nicht entfernt werden").arg(FPfad));
        FLaenge = 0;
        FTot = 0;
        return {};
    }
    // Not brought to the disk on its own: the next line taken (or the next rewrite) takes it along.
    // A power cut before that sends the actions completed since once more, and loses none.
    return Schreiben(QByteArray(kAktionslogErledigt) + QByteArray::number(aStelle) + kAktionslogZeilenende, nullptr, false);
}

tl::expected<void, QString> TAktionslog::AmWerk(qint64 aStelle)
{
    ++FTot;
    // A kill keeps what was written; only a power cut may lose the record, and then the action is
    // sent again as before.
    return Schreiben(QByteArray(kAktionslogAmWerk) + QByteArray::number(aStelle) + kAktionslogZeilenende, nullptr, false);
}

tl::expected<void, QString> TAktionslog::TurnierIDMerken(qint64 aID)
{
    if (aID <= 0)
        return {};
    FTurnierID = aID;
    ++FTot;
    return Schreiben(QByteArray(kAktionslogTurnier) + QByteArray::number(aID) + kAktionslogZeilenende, nullptr, true);
}

void TAktionslog::IDGesichert(qint64 aID)
{
    if (aID > 0 && aID == FTurnierID)
        FTurnierID = -1;
}

bool TAktionslog::KompaktierenFaellig() const
{
    if (FLive == 0)
        return FTot > 0 && FTurnierID <= 0;
    return FTot >= MindestTot && FTot > FLive;
}

tl::expected<std::vector<qint64>, QString> TAktionslog::Ersetzen(const QStringList& aZeilen)
{
    std::vector<qint64> stellen;
    stellen.reserve(static_cast<size_t>(aZeilen.size()));
    if (FPfad.isEmpty())
        return tl::make_unexpected(QStringLiteral("keine Datei"));
    QByteArray bytes;
    if (FTurnierID > 0)
        bytes += QByteArray(kAktionslogTurnier) + QByteArray::number(FTurnierID) + kAktionslogZeilenende;
    for (const QString& zeile : aZeilen) {
        stellen.push_back(bytes.size());
        HaengeAktionszeileAn(bytes, zeile);
    }
    if (bytes.isEmpty()) {
        if (QFile::exists(FPfad) && !QFile::remove(FPfad))
            return tl::make_unexpected(QStringLiteral("%1 konnte nicht entfernt werden").arg(FPfad));
    } else if (const auto geschrieben = ErsetzeDatei(FPfad, bytes); !geschrieben) {
        FLaenge = -1;
        return tl::make_unexpected(geschrieben.error());
    }
    FLaenge = bytes.size();
    FLive = static_cast<int>(aZeilen.size());
    FTot = FTurnierID > 0 ? 1 : 0;
    return stellen;
}
