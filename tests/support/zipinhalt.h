#pragma once

// Opens a ZIP archive the way a user's unpacker would and gives its entries with their bytes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <map>

#include <zip.h>

// Entry name -> bytes; empty when the archive does not open.
inline std::map<QString, QByteArray> ZipInhalt(const QString& aPfad)
{
    std::map<QString, QByteArray> inhalt;
    int fehler = 0;
    zip_t* archiv = zip_open(QFile::encodeName(aPfad).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &fehler);
    if (!archiv)
        return inhalt;
    const zip_int64_t anzahl = zip_get_num_entries(archiv, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        zip_stat_t info;
        if (zip_stat_index(archiv, static_cast<zip_uint64_t>(i), 0, &info) != 0)
            continue;
        QByteArray daten(static_cast<qsizetype>(info.size), '\0');
        if (zip_file_t* datei = zip_fopen_index(archiv, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(datei, daten.data(), info.size);
            zip_fclose(datei);
        }
        inhalt.emplace(QString::fromUtf8(info.name), daten);
    }
    zip_close(archiv);
    return inhalt;
}
