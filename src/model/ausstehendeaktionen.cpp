/*
 * Keeps action lines in a list in memory and in a matching text file, so that they outlive the
 * process. A click goes through AktionAnDatenbesitzer, which stores the line with Vormerken before
 * it posts the message; Uebernehmen then matches that message to the stored line. The front line
 * is read with Erste and leaves with ErsteErledigt, which writes the file anew from memory. Where
 * locks nest, FSchreibSperre comes first, then FDateiSperre, then FSperre.
 */
#include "model/ausstehendeaktionen.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>

#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "utility/nxlogging.h"

QByteArray KodiereAktionszeile(const QString& aText)
{
    // Replacing single bytes is harmless in UTF-8, where CR and LF never occur inside a longer
    // character. Each becomes its own blank, so "a\r\nb" is stored with two blanks between the
    // letters.
    QByteArray daten = aText.toUtf8();
    daten.replace('\r', ' ');
    daten.replace('\n', ' ');
    daten.append("\r\n", 2);
    return daten;
}

std::shared_ptr<TAusstehendeAktionen> TAusstehendeAktionen::Fuer(const QString& aClientVerz)
{
    static std::mutex sperre;
    // Weak entries do not keep a store alive: once its last holder lets go, the next call builds a
    // new one from the file.
    static QHash<QString, std::weak_ptr<TAusstehendeAktionen>> stores;
    QString verz = QDir::fromNativeSeparators(aClientVerz);
    // "/a" and "/a/" must lead to the same key, or two stores would write one file under separate
    // locks.
    if (!verz.isEmpty() && !verz.endsWith(QLatin1Char('/')))
        verz += QLatin1Char('/');
    // Held while a new store reads its file too, so two threads asking at once cannot each build
    // one.
    const std::lock_guard gesperrt(sperre);
    std::weak_ptr<TAusstehendeAktionen>& eintrag = stores[verz];
    if (auto vorhanden = eintrag.lock())
        return vorhanden;
    auto neu = std::make_shared<TAusstehendeAktionen>(verz);
    eintrag = neu;
    return neu;
}

TAusstehendeAktionen::TAusstehendeAktionen(QString aClientVerz, TSync aSync)
    : FClientVerz(std::move(aClientVerz)),
      FSync(aSync ? std::move(aSync) : TSync([](int aHandle) { return ::fdatasync(aHandle) == 0; }))
{
    Lesen();
}

void TAusstehendeAktionen::Lesen()
{
    QFile datei(Pfad());
    if (!datei.open(QIODevice::ReadOnly))
        return;
    while (!datei.atEnd()) {
        QByteArray zeile = datei.readLine();
        while (!zeile.isEmpty() && (zeile.back() == '\n' || zeile.back() == '\r'))
            zeile.chop(1);
        if (!zeile.isEmpty())
            FZeilen.append(QString::fromUtf8(zeile));
    }
}

tl::expected<void, QString> TAusstehendeAktionen::Anhaengen(const QString& aZeile)
{
    // Appended without waiting for the disk to confirm: the bytes are the system's once written,
    // so the process may die at once without losing them.
    {
        const std::lock_guard gesperrt(FSperre);
        // Memory comes first: if the file write below fails, the line can still be sent, and the
        // next successful rewrite puts it into the file.
        FZeilen.append(aZeile);
    }
    QDir().mkpath(FClientVerz);
    QFile datei(Pfad());
    const QByteArray bytes = KodiereAktionszeile(aZeile);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Append) || datei.write(bytes) != bytes.size())
        return tl::make_unexpected(QStringLiteral("Ausstehende Aktion nicht gespeichert: %1").arg(datei.errorString()));
    return {};
}

tl::expected<void, QString> TAusstehendeAktionen::Vormerken(const QString& aZeile)
{
    // Held over the announcement and the append together, so lines stand in the file in the same
    // order as in memory.
    const std::lock_guard datei(FDateiSperre);
    {
        const std::lock_guard gesperrt(FSperre);
        FAngekuendigt.append(aZeile);
    }
    return Anhaengen(aZeile);
}

tl::expected<void, QString> TAusstehendeAktionen::Uebernehmen(const QString& aZeile)
{
    const std::lock_guard datei(FDateiSperre);
    {
        const std::lock_guard gesperrt(FSperre);
        // Takes out one entry only: two clicks with the same text leave two, and each message uses
        // up one.
        if (FAngekuendigt.removeOne(aZeile))
            return {};
    }
    return Anhaengen(aZeile);
}

std::optional<QString> TAusstehendeAktionen::Erste() const
{
    const std::lock_guard gesperrt(FSperre);
    if (FZeilen.isEmpty())
        return std::nullopt;
    return FZeilen.front();
}

tl::expected<void, QString> TAusstehendeAktionen::ErsteErledigt()
{
    // Covers the removal as well as the rewrite, because Schreiben counts on no line leaving the
    // front between its two looks at the list.
    const std::lock_guard schreiben(FSchreibSperre);
    {
        const std::lock_guard gesperrt(FSperre);
        if (!FZeilen.isEmpty())
            FZeilen.removeFirst();
    }
    return Schreiben();
}

std::size_t TAusstehendeAktionen::Anzahl() const
{
    const std::lock_guard gesperrt(FSperre);
    return static_cast<std::size_t>(FZeilen.size());
}

tl::expected<void, QString> TAusstehendeAktionen::Schreiben()
{
    const QString pfad = Pfad();
    QStringList stand;
    {
        const std::lock_guard datei(FDateiSperre);
        const std::lock_guard gesperrt(FSperre);
        // Both locks are held here, so no append can slip in between finding the list empty and
        // removing the file.
        if (FZeilen.isEmpty()) {
            if (QFile::exists(pfad) && !QFile::remove(pfad))
                return tl::make_unexpected(QStringLiteral("%1 nicht gelöscht.").arg(pfad));
            return {};
        }
        stand = FZeilen;
    }
    // Written and brought to the disk beside the file, without a lock a click takes; a click
    // meanwhile appends to the old file as ever.
    QDir().mkpath(FClientVerz);
    const QString neuPfad = pfad + QStringLiteral(".neu");
    QFile neu(neuPfad);
    const auto fehler = [&neu, &neuPfad](const QString& aGrund) {
        neu.close();
        QFile::remove(neuPfad);
        return tl::make_unexpected(QStringLiteral("Ausstehende Aktionen nicht gespeichert: %1").arg(aGrund));
    };
    const auto schreibe = [&neu](const QStringList& aZeilen) {
        for (const QString& zeile : aZeilen) {
            const QByteArray bytes = KodiereAktionszeile(zeile);
            if (neu.write(bytes) != bytes.size())
                return false;
        }
        // Hands Qt's buffer to the system; without it the sync on the handle would miss bytes
        // still held in the process.
        return neu.flush();
    };
    if (!neu.open(QIODevice::WriteOnly | QIODevice::Truncate) || !schreibe(stand))
        return fehler(neu.errorString());
    if (!FSync(neu.handle()))
        return fehler(QStringLiteral("nicht auf die Platte gebracht"));
    // The swap takes the lines appended since along (only appends happen meanwhile: lines leave
    // through this thread alone), so that none is lost with the old file.
    const std::lock_guard datei(FDateiSperre);
    QStringList dazu;
    {
        const std::lock_guard gesperrt(FSperre);
        // With 3 lines in the snapshot and 5 in memory now, mid(3) gives the 2 that were appended
        // meanwhile.
        dazu = FZeilen.mid(stand.size());
    }
    if (!schreibe(dazu))
        return fehler(neu.errorString());
    neu.close();
    // rename replaces the existing file in one step, which QFile::rename refuses to do. The error
    // text is built before the lambda runs, so its close and remove cannot change errno first.
    if (::rename(QFile::encodeName(neuPfad).constData(), QFile::encodeName(pfad).constData()) != 0)
        return fehler(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

void AktionAnDatenbesitzer(const QString& aZeile)
{
    IWorkerBus* bus = WorkerBus();
    if (!bus)
        return;
    if (const TDaten* daten = Daten(); daten && bus->IstGestartet(QString(WorkerTaskMultiuser))) {
        // A failed store is only logged; the line is still posted below.
        if (const auto gespeichert = TAusstehendeAktionen::Fuer(daten->ClientVerz())->Vormerken(aZeile); !gespeichert)
            TDaten::MultiuserLogger()->error(QStringLiteral("TMultiuserClient"), gespeichert.error(), NXLCAT_RUNNING);
    }
    bus->Post(QString(WorkerTaskMultiuser), NachrichtRemoteAktionAnServer, aZeile);
}
