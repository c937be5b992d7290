#pragma once

// The actions of a client PC's users that the data owner has not taken yet, kept in a file of the
// client folder. The line of a click is stored here on the clicking thread before the multi-user
// task is asked to send it, so a crash right after the click loses nothing; the task sends the
// lines in order and drops each one the owner answered. One store per client folder in the
// process, shared by the user-interface thread and the task's thread.

#include <QString>
#include <QStringList>

#include <cstddef>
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

    explicit TAusstehendeAktionen(QString aClientVerz);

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
    tl::expected<void, QString> Anhaengen(const QString& aZeile);
    tl::expected<void, QString> Schreiben();
    void Lesen();

    const QString FClientVerz;
    mutable std::mutex FSperre;
    QStringList FZeilen;
    // Lines stored by Vormerken whose task message has not come yet.
    QStringList FAngekuendigt;
};

// Hands a line of this PC's users to the multi-user task for the data owner: stored as pending
// first when the task runs (without it the bus drops the line, as before).
void AktionAnDatenbesitzer(const QString& aZeile);
