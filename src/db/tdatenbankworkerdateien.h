#pragma once

// The database worker's action files: one line per action, rewritten whole or appended whole.
// Shared by the worker's sources; not for other users.

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <vector>

#include "model/tdatenbankaktion.h"
#include "utility/textzeilendatei.h"
#include "utility/unitutility.h"

namespace datenbankworkerdateien {

inline const QByteArray kZeilenende = QByteArrayLiteral("\r\n");

// An action's line as the worker's files hold it: one physical line whatever its texts hold.
// Line breaks inside values become spaces, as for texts sent to the central database.
inline QString Zeile(const TDatenbankAktion& aAktion)
{
    QString zeile = EntferneZeilenumbrueche(aAktion.AsString());
    zeile.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return zeile;
}

// Every line of an action file; an unreadable file gives none, a last line without its end
// (an append that did not finish) is left out.
inline QStringList LiesZeilen(const QString& aPfad)
{
    QStringList zeilen;
    for (const QString& zeile : LeseZeilen(aPfad).value_or(QStringList())) {
        const QString text = zeile.trimmed();
        if (!text.isEmpty())
            zeilen.append(text);
    }
    return zeilen;
}

// Rewrites a file as a whole, atomically; no lines remove it.
inline bool SchreibeGanz(const QString& aPfad, const QStringList& aZeilen, QString& aFehler)
{
    if (aZeilen.isEmpty()) {
        if (QFile::exists(aPfad) && !QFile::remove(aPfad)) {
            aFehler = QStringLiteral("%1 konnte nicht entfernt werden").arg(aPfad);
            return false;
        }
        return true;
    }
    QSaveFile datei(aPfad);
    if (!datei.open(QIODevice::WriteOnly)) {
        aFehler = datei.errorString();
        return false;
    }
    for (const QString& zeile : aZeilen) {
        if (datei.write(zeile.toUtf8()) < 0 || datei.write(kZeilenende) < 0) {
            aFehler = datei.errorString();
            datei.cancelWriting();
            return false;
        }
    }
    if (!datei.commit()) {
        aFehler = datei.errorString();
        return false;
    }
    return true;
}

// Appends lines, all of them whole or none.
inline bool HaengeAn(const QString& aPfad, const std::vector<QString>& aZeilen, QString& aFehler)
{
    QByteArray bytes;
    for (const QString& zeile : aZeilen) {
        bytes += zeile.toUtf8();
        bytes += kZeilenende;
    }
    const tl::expected<void, QString> geschrieben = HaengeGanzeZeilenAn(aPfad, bytes);
    if (!geschrieben)
        aFehler = geschrieben.error();
    return static_cast<bool>(geschrieben);
}

} // namespace datenbankworkerdateien
