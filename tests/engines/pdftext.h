#pragma once

// A PDF read back as text with poppler's pdftotext, page by page.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

#include <gtest/gtest.h>

// The pages of aPDF as pdftotext reads them with aOptionen (the file goes into aOrdner);
// nullopt when poppler is missing.
inline std::optional<QStringList> PDFTextSeiten(const QByteArray& aPDF, const QString& aOrdner,
                                                const QStringList& aOptionen = {QStringLiteral("-layout")})
{
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programm.isEmpty())
        return std::nullopt;
    const QString datei = QDir(aOrdner).filePath(QStringLiteral("liste.pdf"));
    QFile pdf(datei);
    EXPECT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(aPDF);
    pdf.close();
    QProcess prozess;
    prozess.start(programm, QStringList(aOptionen) << datei << QStringLiteral("-"));
    EXPECT_TRUE(prozess.waitForFinished(60000));
    EXPECT_EQ(prozess.exitCode(), 0) << prozess.readAllStandardError().toStdString();
    QStringList seiten = QString::fromUtf8(prozess.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!seiten.isEmpty() && seiten.last().trimmed().isEmpty())
        seiten.removeLast();
    return seiten;
}
