#include "model/ausstehendeaktionen.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "utility/nxlogging.h"

QByteArray KodiereAktionszeile(const QString& aText)
{
    QByteArray daten = aText.toUtf8();
    daten.replace('\r', ' ');
    daten.replace('\n', ' ');
    daten.append("\r\n", 2);
    return daten;
}

std::shared_ptr<TAusstehendeAktionen> TAusstehendeAktionen::Fuer(const QString& aClientVerz)
{
    static std::mutex sperre;
    static QHash<QString, std::weak_ptr<TAusstehendeAktionen>> stores;
    QString verz = QDir::fromNativeSeparators(aClientVerz);
    if (!verz.isEmpty() && !verz.endsWith(QLatin1Char('/')))
        verz += QLatin1Char('/');
    const std::lock_guard gesperrt(sperre);
    std::weak_ptr<TAusstehendeAktionen>& eintrag = stores[verz];
    if (auto vorhanden = eintrag.lock())
        return vorhanden;
    auto neu = std::make_shared<TAusstehendeAktionen>(verz);
    eintrag = neu;
    return neu;
}

TAusstehendeAktionen::TAusstehendeAktionen(QString aClientVerz) : FClientVerz(std::move(aClientVerz))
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
    FZeilen.append(aZeile);
    QDir().mkpath(FClientVerz);
    QFile datei(Pfad());
    const QByteArray bytes = KodiereAktionszeile(aZeile);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Append) || datei.write(bytes) != bytes.size())
        return tl::make_unexpected(QStringLiteral("Ausstehende Aktion nicht gespeichert: %1").arg(datei.errorString()));
    return {};
}

tl::expected<void, QString> TAusstehendeAktionen::Vormerken(const QString& aZeile)
{
    const std::lock_guard gesperrt(FSperre);
    FAngekuendigt.append(aZeile);
    return Anhaengen(aZeile);
}

tl::expected<void, QString> TAusstehendeAktionen::Uebernehmen(const QString& aZeile)
{
    const std::lock_guard gesperrt(FSperre);
    if (FAngekuendigt.removeOne(aZeile))
        return {};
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
    const std::lock_guard gesperrt(FSperre);
    if (!FZeilen.isEmpty())
        FZeilen.removeFirst();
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
    if (FZeilen.isEmpty()) {
        if (QFile::exists(pfad) && !QFile::remove(pfad))
            return tl::make_unexpected(QStringLiteral("%1 nicht gelöscht.").arg(pfad));
        return {};
    }
    QDir().mkpath(FClientVerz);
    QSaveFile datei(pfad);
    bool ok = datei.open(QIODevice::WriteOnly);
    for (const QString& zeile : FZeilen) {
        if (!ok)
            break;
        const QByteArray bytes = KodiereAktionszeile(zeile);
        ok = datei.write(bytes) == bytes.size();
    }
    if (!ok || !datei.commit())
        return tl::make_unexpected(QStringLiteral("Ausstehende Aktionen nicht gespeichert: %1").arg(datei.errorString()));
    return {};
}

void AktionAnDatenbesitzer(const QString& aZeile)
{
    IWorkerBus* bus = WorkerBus();
    if (!bus)
        return;
    if (const TDaten* daten = Daten(); daten && bus->IstGestartet(QString(WorkerTaskMultiuser))) {
        if (const auto gespeichert = TAusstehendeAktionen::Fuer(daten->ClientVerz())->Vormerken(aZeile); !gespeichert)
            TDaten::MultiuserLogger()->error(QStringLiteral("TMultiuserClient"), gespeichert.error(), NXLCAT_RUNNING);
    }
    bus->Post(QString(WorkerTaskMultiuser), NachrichtRemoteAktionAnServer, aZeile);
}
