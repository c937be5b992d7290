#pragma once

// The problem report: a text file with the user's description and a ZIP archive of what helps
// to analyse a problem (configuration, backups, logs, a copy of the local player register and
// the text and settings files of the program folder), both in the program folder, for the user
// to send to support. Secrets never go in: the pass-phrase file, the encrypted access data and
// the streaming service's settings are left out with every copy whose name starts like theirs
// (backups, editors' copies), every file in settings form goes in with each secret value
// replaced by "***", and no link is followed out of the program folder. The logs go in newest
// first up to a size an e-mail can carry; the report says which were left out.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

#include <functional>

struct TFehlerberichtAngaben {
    // The program folder, with a trailing "/".
    QString ProgrammVerz;
    QString Version;
    // The local player register's "LastChange".
    QString LokaleDBVersion;
    QString Beschreibung;
    // The local player register file (it may be missing).
    QString RegisterDatei;
    // The most the log files may add, before compression (newest first).
    qint64 LogGrenze = StandardLogGrenze;
    static constexpr qint64 StandardLogGrenze = 20LL * 1024 * 1024;
    // The clock; every name and time stamp is read from it when it is needed.
    std::function<QDateTime()> Uhr = [] { return QDateTime::currentDateTime(); };
};

// Progress of a report: the step about to run (1 to 5: configuration, backups, logs, player
// register, text and settings files), files added within a step, and the writing of the archive.
struct TFehlerberichtFortschritt {
    std::function<void(int aSchritt)> Schritt;
    std::function<void(int aPosition, int aMaximum)> Dateien;
    std::function<void(double aAnteil)> Schreiben;
};

struct TFehlerberichtDateien {
    QString Textdatei;
    QString Archiv;
    // Log files left out for the size, relative to the program folder, and their bytes.
    QStringList AusgelasseneLogs;
    qint64 AusgelasseneBytes = 0;
};

// The lines of the text file: version, register version, time, a blank line, the heading and
// the description's lines.
[[nodiscard]] QStringList FehlerberichtZeilen(const TFehlerberichtAngaben& aAngaben, const QDateTime& aZeitpunkt);

// Files that never go into a report: the secret files and every file whose name starts with
// one of their names (the name alone decides, in any folder and any case).
[[nodiscard]] bool IstGeheimeDatei(const QString& aDateiname);
// A settings key whose name suggests a secret (passwords, pass phrases, keys, tokens, PINs,
// codes, credentials, access data), whatever the case of its letters.
[[nodiscard]] bool IstGeheimerSchluessel(const QString& aSchluessel);
// The settings file aInhalt with every secret value replaced by "***"; everything else as it was.
[[nodiscard]] QByteArray SchwaerzeEinstellungen(const QByteArray& aInhalt);
// Text that is no settings file (a log, notes): a line in settings form whose key names a secret
// loses its value, as in a settings file; in running text only the value of a pair
// "Name=value" whose name names a secret is replaced, and the names of settings (a hint such as
// "Wurzelzertifikat= angeben") stay as they are. Lines without a secret keep their bytes.
[[nodiscard]] QByteArray SchwaerzeText(const QByteArray& aInhalt);

// Writes the text file and builds the archive in five steps, saving it after each; the copy of
// the player register is deleted again. A failure ends the report; what was written stays.
// It waits on the disk for as long as the folders take: run it off the user-interface thread.
[[nodiscard]] tl::expected<TFehlerberichtDateien, QString> ErstelleFehlerbericht(const TFehlerberichtAngaben& aAngaben,
                                                                               const TFehlerberichtFortschritt& aFortschritt = {});
