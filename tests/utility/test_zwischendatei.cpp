// Whole-file writes through the program's own temporary file: the file replaced whole with its
// rights, a link kept as a link, nothing left beside the file after a write or a failed one.

#include "utility/zwischendatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray LeseZwischendateiTest(const QString& aPfad)
{
    QFile datei(aPfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

void SchreibeZwischendateiTest(const QString& aPfad, const QByteArray& aInhalt)
{
    QFile datei(aPfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    ASSERT_EQ(datei.write(aInhalt), aInhalt.size());
}

class Zwischendatei : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }
    QString Pfad(const QString& aName) const { return fDir.filePath(aName); }
    // Every entry of the folder, hidden ones included.
    QStringList Eintraege() const
    {
        return QDir(fDir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir fDir;
};

TEST_F(Zwischendatei, ErsetztDieDateiGanzMitIhrenRechten)
{
    const QString datei = Pfad(QStringLiteral("Voranmeldung_Cup_01_03_2023.xml"));
    ASSERT_TRUE(SchreibeUeberZwischendatei(datei, "<root>eins</root>"));
    EXPECT_EQ(LeseZwischendateiTest(datei), QByteArray("<root>eins</root>"));
    EXPECT_EQ(Eintraege(), QStringList{QStringLiteral("Voranmeldung_Cup_01_03_2023.xml")});

    // Rights the director gave the file stay with the new one.
    const QFile::Permissions rechte = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(datei, rechte));
    ASSERT_TRUE(SchreibeUeberZwischendatei(datei, "<root>zwei, länger als eins</root>"));
    EXPECT_EQ(LeseZwischendateiTest(datei), QByteArray("<root>zwei, länger als eins</root>"));
    EXPECT_EQ(QFileInfo(datei).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), rechte);
    EXPECT_EQ(Eintraege(), QStringList{QStringLiteral("Voranmeldung_Cup_01_03_2023.xml")});
}

// A file that is a link stays one: its target gets the new content, in the target's folder.
TEST_F(Zwischendatei, EinLinkBleibtEinLink)
{
    ASSERT_TRUE(QDir(fDir.path()).mkdir(QStringLiteral("ablage")));
    const QString ziel = Pfad(QStringLiteral("ablage/echt.xml"));
    SchreibeZwischendateiTest(ziel, "alt");
    const QString link = Pfad(QStringLiteral("link.xml"));
    ASSERT_TRUE(QFile::link(ziel, link));

    ASSERT_TRUE(SchreibeUeberZwischendatei(link, "neu"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(LeseZwischendateiTest(ziel), QByteArray("neu"));
    EXPECT_EQ(QDir(Pfad(QStringLiteral("ablage"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("echt.xml")});
}

// A write that cannot happen says which file and leaves everything as it was.
TEST_F(Zwischendatei, FehlschlagLaesstNichtsZurueck)
{
    const QString datei = Pfad(QStringLiteral("bleibt.xml"));
    SchreibeZwischendateiTest(datei, "alt");
    struct TFall {
        const char* Name;
        QString Datei;
    };
    ASSERT_TRUE(QDir(fDir.path()).mkdir(QStringLiteral("ordner.xml")));
    const TFall faelle[] = {
        {"Ordner", Pfad(QStringLiteral("ordner.xml"))},
        {"fehlender Ordner", Pfad(QStringLiteral("fehlt/datei.xml"))},
    };
    for (const TFall& fall : faelle) {
        const auto geschrieben = SchreibeUeberZwischendatei(fall.Datei, "neu");
        ASSERT_FALSE(geschrieben) << fall.Name;
        EXPECT_TRUE(geschrieben.error().contains(fall.Datei)) << geschrieben.error().toStdString();
    }
    EXPECT_EQ(LeseZwischendateiTest(datei), QByteArray("alt"));
    EXPECT_EQ(Eintraege(), (QStringList{QStringLiteral("bleibt.xml"), QStringLiteral("ordner.xml")}));
    EXPECT_TRUE(QDir(Pfad(QStringLiteral("ordner.xml"))).isEmpty());
}

} // namespace
