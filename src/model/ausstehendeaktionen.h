#pragma once

// The actions of a client PC's users that the data owner has not taken yet, kept in a file of the
// client folder. The line of a click is stored here on the clicking thread before the multi-user
// task is asked to send it, so a crash right after the click loses nothing; the task sends the
// lines in order and drops each one the owner answered. One store per client folder in the
// process, shared by the user-interface thread and the task's thread. A click never waits for
// the disk to confirm what another thread wrote: the file is rewritten without the lock a click
// takes, and only the short steps (an append, the swap of the file) share one.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <tl/expected.hpp>

// The file below the client folder.
inline constexpr QLatin1String MultiuserAusstehendDatei("AusstehendeAktionen.txt");

// One action line as the pending file and the multi-user link carry it: UTF-8 and CR LF; a
// line break inside the text becomes a blank.
[[nodiscard]] QByteArray KodiereAktionszeile(const QString& aText);

class TAusstehendeAktionen
{
public:
    // The store of the client folder aClientVerz (ending in "/"), read from its file when no one
    // in the process holds it yet.
    [[nodiscard]] static std::shared_ptr<TAusstehendeAktionen> Fuer(const QString& aClientVerz);

    // Brings a rewritten file's bytes to the disk before it takes the old file's place; false
    // when that failed.
    using TSync = std::function<bool(int aHandle)>;
    explicit TAusstehendeAktionen(QString aClientVerz, TSync aSync = {});

    // A line of this PC's users, appended to the file before it returns (an error when the file
    // could not be written; the line is pending in memory all the same). The task's message that
    // follows for the same line finds it here (Uebernehmen) and does not add it again.
    tl::expected<void, QString> Vormerken(const QString& aZeile);
    // The task's side of the message for aZeile: a line stored by Vormerken is already here (or
    // already sent); any other one is added now, on disk before it is sent.
    tl::expected<void, QString> Uebernehmen(const QString& aZeile);
    // The oldest pending line.
    [[nodiscard]] std::optional<QString> Erste() const;
    // The oldest line is done (taken or refused by the owner): it leaves the store and the file.
    tl::expected<void, QString> ErsteErledigt();
    [[nodiscard]] std::size_t Anzahl() const;
    [[nodiscard]] QString Pfad() const { return FClientVerz + MultiuserAusstehendDatei; }

private:
    // FDateiSperre held.
    tl::expected<void, QString> Anhaengen(const QString& aZeile);
    // The file anew from the lines in memory (FSchreibSperre held).
    tl::expected<void, QString> Schreiben();
    void Lesen();

    const QString FClientVerz;
    const TSync FSync;
    // The lines in memory; held for moments only.
    mutable std::mutex FSperre;
    // The file's short steps: an append, the swap of a rewritten file. Taken before FSperre.
    std::mutex FDateiSperre;
    // One rewrite at a time; a click never takes it.
    std::mutex FSchreibSperre;
    QStringList FZeilen;
    // Lines stored by Vormerken whose task message has not come yet.
    QStringList FAngekuendigt;
};

// Hands a line of this PC's users to the multi-user task for the data owner: stored as pending
// first when the task runs (without it the bus drops the line, as before).
void AktionAnDatenbesitzer(const QString& aZeile);
