#include "utility/tdatamoduletranslation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString kIDS = TTextKatalog::KontextDataModuleTranslation();

QString U(const char* aText) { return QString::fromUtf8(aText); }

} // namespace

TEST(TextKatalogTest, HoldsEveryIdentifierAndCaption)
{
    EXPECT_EQ(TTextKatalog::Anzahl(kIDS), 237);
    EXPECT_EQ(TTextKatalog::Anzahl(TTextKatalog::KontextDialoge()), 15);

    const QRegularExpression form(QStringLiteral("^IDS_(0|[1-9][0-9]*)$"));
    int kleinste = 1000, groesste = -1;
    for (const QString& id : TTextKatalog::Identifikatoren(kIDS)) {
        const auto treffer = form.match(id);
        ASSERT_TRUE(treffer.hasMatch()) << id.toStdString();
        kleinste = std::min(kleinste, treffer.captured(1).toInt());
        groesste = std::max(groesste, treffer.captured(1).toInt());
    }
    EXPECT_EQ(kleinste, 0);
    EXPECT_EQ(groesste, 418);
}

TEST(TextKatalogTest, LooksUpTextsPerLanguageWithGermanFallback)
{
    struct Fall {
        const char* id;
        TSprache sprache;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"IDS_0", TSprache::Deutsch, "DYP (nicht gelost)"},
        {"IDS_1", TSprache::Deutsch, " (nicht gestartet)"},
        {"IDS_1", TSprache::Englisch, " (not started)"},
        {"IDS_1", TSprache::Franzoesisch, " (non démarré)"},
        {"IDS_7", TSprache::Deutsch, ". Runde: "},
        {"IDS_7", TSprache::Englisch, ". Round: "},
        {"IDS_7", TSprache::Franzoesisch, ". Tour\u00a0: "},
        {"IDS_22", TSprache::Englisch, " established."},
        {"IDS_22", TSprache::Franzoesisch, " établie."},
        // Joined behind a discipline's code ("DY Pro"), with the blank as in German and English.
        {"IDS_40", TSprache::Franzoesisch, " Pro"},
        {"IDS_313", TSprache::Franzoesisch, "Classement final "},
        {"IDS_401", TSprache::Franzoesisch, "Rappel"},
        {"IDS_61", TSprache::Deutsch, "hh:nn \"Uhr\""},
        {"IDS_61", TSprache::Englisch, "hh:nn"},
        {"IDS_74", TSprache::Deutsch, "  gegen  "},
        {"IDS_92", TSprache::Franzoesisch, "#0.#"},
        {"IDS_328", TSprache::Deutsch, "Sätze"},
        {"IDS_375", TSprache::Franzoesisch, " joueurs chargés depuis le fichier des joueurs"},
        {"IDS_411", TSprache::Franzoesisch, ", Match rappelé."},
        // Texts the design gave in German only have English and French ones of their own.
        {"IDS_414", TSprache::Englisch, "The pre-registrations were saved in the file"},
        {"IDS_415", TSprache::Franzoesisch, "avec succès."},
        {"IDS_416", TSprache::Franzoesisch, "à désigner"},
        {"IDS_418", TSprache::Englisch, "Team members"},
        {"IDS_418", TSprache::Franzoesisch, "Membres de l'équipe"},
        {"IDS_418", TSprache::Niederlaendisch, "Mannschaftsmitglieder"},
        // A language number the catalogue does not know reads German.
        {"IDS_8", static_cast<TSprache>(7), "Sieg"},
        // Asked for by the program, absent from the catalogue.
        {"IDS_373", TSprache::Deutsch, ""},
        {"IDS_373", TSprache::Englisch, ""},
        {"IDS_373", TSprache::Franzoesisch, ""},
        {"IDS_373", TSprache::Niederlaendisch, ""},
        {"", TSprache::Deutsch, ""},
    };
    TTextUebersetzer uebersetzer(kIDS);
    for (const auto& f : faelle) {
        uebersetzer.SetSprache(f.sprache);
        const QString text = uebersetzer.GetTextOrDefault(U(f.id));
        EXPECT_EQ(text, U(f.erwartet)) << f.id << " language " << static_cast<int>(f.sprache);
        EXPECT_EQ(TTextKatalog::Text(kIDS, U(f.id), f.sprache), text) << f.id;
    }
}

TEST(TextKatalogTest, DutchReadsGermanForEveryIdentifier)
{
    const QStringList ids = TTextKatalog::Identifikatoren(kIDS);
    ASSERT_FALSE(ids.isEmpty());
    for (const QString& id : ids) {
        const QString deutsch = TTextKatalog::Text(kIDS, id, TSprache::Deutsch);
        EXPECT_FALSE(deutsch.isEmpty()) << id.toStdString();
        EXPECT_EQ(TTextKatalog::Text(kIDS, id, TSprache::Niederlaendisch), deutsch) << id.toStdString();
    }
}

// Every text the program shows has an English and a French form in the catalogue file: none
// falls back to German in those languages (the look-up cannot tell, so the file is read).
TEST(TextKatalogTest, EnglishAndFrenchAreComplete)
{
    QFile datei(QStringLiteral(":/texts/textkatalog.json"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QJsonObject kontexte = QJsonDocument::fromJson(datei.readAll()).object();
    ASSERT_GT(kontexte.size(), 30);
    int texte = 0;
    for (auto k = kontexte.begin(); k != kontexte.end(); ++k) {
        const QJsonObject eintraege = k.value().toObject();
        for (auto e = eintraege.begin(); e != eintraege.end(); ++e) {
            const QJsonObject sprachen = e.value().toObject();
            ++texte;
            for (const char* sprache : {"en", "fr"})
                EXPECT_FALSE(sprachen.value(QLatin1String(sprache)).toString().isEmpty())
                    << k.key().toStdString() << " " << e.key().toStdString() << " " << sprache;
        }
    }
    EXPECT_GT(texte, 1000);
}

namespace {

// The contexts of the catalogue file with their entries (the look-up cannot list the contexts,
// so the file is read).
QJsonObject KontexteTextkatalog()
{
    QFile datei(QStringLiteral(":/texts/textkatalog.json"));
    if (!datei.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "the catalogue cannot be read";
    return QJsonDocument::fromJson(datei.readAll()).object();
}

// Calls aPruefe with the context and the identifier of every entry of aKontexte.
template <typename TPruefe>
void JederEintragTextkatalog(const QJsonObject& aKontexte, TPruefe&& aPruefe)
{
    for (auto k = aKontexte.begin(); k != aKontexte.end(); ++k) {
        const QJsonObject eintraege = k.value().toObject();
        for (auto e = eintraege.begin(); e != eintraege.end(); ++e)
            aPruefe(k.key(), e.key());
    }
}

// The blanks at the beginning and at the end of aText.
std::pair<QString, QString> RaenderTextkatalog(const QString& aText)
{
    qsizetype anfang = 0;
    while (anfang < aText.size() && aText.at(anfang).isSpace())
        ++anfang;
    qsizetype ende = aText.size();
    while (ende > anfang && aText.at(ende - 1).isSpace())
        --ende;
    return {aText.left(anfang), aText.mid(ende)};
}

} // namespace

// Callers join the texts with values and other texts ("Qualifications " + 1 + ", Match " + 2),
// so every translation has the blanks its German text has at both ends, no more and no fewer.
// Every entry of every context is checked as the look-up gives it (a language without a text
// of its own shows the German one, which has its blanks).
TEST(TextKatalogTest, TranslationsKeepTheBlanksOfTheGermanAtBothEnds)
{
    // Where a translation's own grammar puts the German blank elsewhere.
    const QStringList ausnahmen{
        // "... saved in the file <path>." has no verb after the path, the German has.
        QStringLiteral("Fehlerbericht/Gespeichert2/en"), QStringLiteral("Fehlerbericht/Gespeichert2/fr"),
        // French guillemets stand apart from the name they enclose: « Name ».
        QStringLiteral("TTeamsDlg/IDS_320/fr"), QStringLiteral("TTeamsDlg/IDS_321/fr"),
        QStringLiteral("TTeamsDlg/IDS_324/fr")};
    const QJsonObject kontexte = KontexteTextkatalog();
    int geprueft = 0;
    JederEintragTextkatalog(kontexte, [&](const QString& aKontext, const QString& aID) {
        const QString deutsch = TTextKatalog::Text(aKontext, aID, TSprache::Deutsch);
        for (const auto& [sprache, kuerzel] : {std::pair{TSprache::Englisch, "en"}, std::pair{TSprache::Franzoesisch, "fr"},
                                               std::pair{TSprache::Niederlaendisch, "nl"}}) {
            const QString schluessel = aKontext + QLatin1Char('/') + aID + QLatin1Char('/') + QLatin1String(kuerzel);
            if (ausnahmen.contains(schluessel))
                continue;
            const QString text = TTextKatalog::Text(aKontext, aID, sprache);
            ++geprueft;
            EXPECT_EQ(RaenderTextkatalog(text), RaenderTextkatalog(deutsch))
                << schluessel.toStdString() << ": \"" << deutsch.toStdString() << "\" / \"" << text.toStdString() << '"';
        }
    });
    EXPECT_GT(geprueft, 3000);
    // The exceptions still name texts of the catalogue.
    for (const QString& ausnahme : ausnahmen) {
        const QStringList teile = ausnahme.split(QLatin1Char('/'));
        EXPECT_FALSE(kontexte.value(teile[0]).toObject().value(teile[1]).toObject().value(teile[2]).toString().isEmpty())
            << ausnahme.toStdString();
    }
}

namespace {

// What a caller relies on at the ends of a text and inside it: the bracket that closes a pairing
// the caller opened (") entsperrt") or opens one the caller closes ("Sichere Turnierstatus ("),
// and the placeholders the caller fills (%1, %2 ...).
struct TGeruestTextkatalog {
    bool SchliesstKlammer = false;
    bool OeffnetKlammer = false;
    QStringList Platzhalter;
    bool operator==(const TGeruestTextkatalog&) const = default;
};

TGeruestTextkatalog GeruestTextkatalog(const QString& aText)
{
    TGeruestTextkatalog geruest;
    const QString kern = aText.trimmed();
    geruest.SchliesstKlammer = kern.startsWith(QLatin1Char(')'));
    geruest.OeffnetKlammer = kern.endsWith(QLatin1Char('('));
    static const QRegularExpression platzhalter(QStringLiteral("%[1-9]"));
    for (auto treffer = platzhalter.globalMatch(aText); treffer.hasNext();)
        geruest.Platzhalter.push_back(treffer.next().captured());
    geruest.Platzhalter.sort();
    geruest.Platzhalter.removeDuplicates();
    return geruest;
}

} // namespace

// Every translation closes and opens the brackets its German text closes and opens at its ends
// and has the German placeholders: the program joins the texts with the pairing of a match
// (" (" + team 1 + " gegen " + team 2 + ") entsperrt") and fills the placeholders.
TEST(TextKatalogTest, TranslationsKeepTheBracketsAndPlaceholdersOfTheGerman)
{
    int geprueft = 0;
    JederEintragTextkatalog(KontexteTextkatalog(), [&](const QString& aKontext, const QString& aID) {
        const TGeruestTextkatalog deutsch = GeruestTextkatalog(TTextKatalog::Text(aKontext, aID, TSprache::Deutsch));
        for (const auto& [sprache, kuerzel] : {std::pair{TSprache::Englisch, "en"}, std::pair{TSprache::Franzoesisch, "fr"}}) {
            const QString text = TTextKatalog::Text(aKontext, aID, sprache);
            ++geprueft;
            EXPECT_TRUE(GeruestTextkatalog(text) == deutsch)
                << aKontext.toStdString() << '/' << aID.toStdString() << '/' << kuerzel << ": \"" << text.toStdString() << '"';
        }
    });
    EXPECT_GT(geprueft, 2000);
}

// French sets a space before a colon; an ordinary one lets a wrapped label start its next line
// with the lone colon, so it is a no-break space in every French text.
TEST(TextKatalogTest, FrenchColonsStayWithTheirWord)
{
    int doppelpunkte = 0;
    JederEintragTextkatalog(KontexteTextkatalog(), [&](const QString& aKontext, const QString& aID) {
        const QString text = TTextKatalog::Text(aKontext, aID, TSprache::Franzoesisch);
        doppelpunkte += text.count(QStringLiteral("\u00a0:"));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\S :"))))
            << aKontext.toStdString() << '/' << aID.toStdString() << ": \"" << text.toStdString() << '"';
    });
    EXPECT_GT(doppelpunkte, 100);
    EXPECT_EQ(Doppelpunkt(TSprache::Franzoesisch), QStringLiteral("\u00a0:"));
}

TEST(TextKatalogTest, MessagesOfTheCoreFollowTheLanguage)
{
    struct Fall {
        const char* deutsch;
        TSprache sprache;
        const char* erwartet;
    };
    const Fall faelle[] = {
        // German stays as it is.
        {"Turnierdatei /a/b.xml nicht lesbar: Element Turnier fehlt", TSprache::Deutsch,
         "Turnierdatei /a/b.xml nicht lesbar: Element Turnier fehlt"},
        // The form with the most fixed text wins; the reason inside is translated too.
        {"Turnierdatei /a/b.xml nicht lesbar: Element Turnier fehlt", TSprache::Englisch,
         "Tournament file /a/b.xml cannot be read: Element Turnier is missing"},
        {"Turnierdatei /a/b.xml nicht lesbar: Element Turnier fehlt", TSprache::Franzoesisch,
         "Le fichier de tournoi /a/b.xml est illisible\u00a0: L'élément Turnier manque"},
        // Nested three deep, with a colon inside a part.
        {"Spielerdatei C:/x.csv kann nicht gelesen werden: Zeile 4: Spielerzeile: Geburtsdatum \"31.02.1990\" gibt es nicht",
         TSprache::Englisch,
         "Player file C:/x.csv cannot be read: Line 4: Player line: Date of birth \"31.02.1990\" does not exist"},
        // Parts in another order, and a part that looks like a placeholder stays as it is.
        {"Für 5 Tischtypen sind nur 3 freie Disziplinplätze vorhanden. Bitte weniger Tischtypen auswählen.",
         TSprache::Englisch, "There are only 3 free discipline places for 5 table models. Please choose fewer table models."},
        {"Datei %2 kann nicht geschrieben werden: Zugriff verweigert", TSprache::Franzoesisch,
         "Le fichier %2 ne peut pas être écrit\u00a0: Zugriff verweigert"},
        // Lines joined by the core (hints collected while loading, a finding and its question)
        // are taken one by one; a line nobody knows stays.
        {"Tischnummer 3 kommt mehrfach vor: der Tisch mit der ID 7 hat jetzt die Nummer 9.\n"
         "Tischnummer 4 kommt mehrfach vor: der Tisch mit der ID 8 hat jetzt die Nummer 10.",
         TSprache::Englisch,
         "Table number 3 occurs more than once: the table with ID 7 now has number 9.\n"
         "Table number 4 occurs more than once: the table with ID 8 now has number 10."},
        {"Für Runde 3 von OD wurde keine Auslosung ohne Wiederholungsbegegnung gefunden.\n"
         "Soll die Runde mit 2 Wiederholungsbegegnung(en) ausgelost werden?\nEtwas ganz anderes",
         TSprache::Franzoesisch,
         "Aucun tirage sans rencontre répétée n'a été trouvé pour le tour 3 de OD.\n"
         "Faut-il tirer le tour avec 2 rencontre(s) répétée(s) ?\nEtwas ganz anderes"},
        // Progress and log lines of the player loads, and a refused import with its reason.
        {"500 von 2000 Spielern aus der Datenbank geladen", TSprache::Englisch, "500 of 2000 players loaded from the database"},
        {"Import in Zeile 4 abgebrochen: Die Zeile hat 2 Felder, die Spielernummer steht in Feld 5.",
         TSprache::Franzoesisch,
         "Importation interrompue à la ligne 4\u00a0: La ligne a 2 champs, le numéro de joueur se trouve dans le champ 5."},
        {"Meldungsdatei: die Zeile \"sep=\" nennt kein Trennzeichen", TSprache::Englisch,
         "Registration file: the line \"sep=\" names no separator"},
        {"Datenbank nicht erreichbar. Nächster Verbindungsversuch in 30 s.", TSprache::Englisch,
         "Database not reachable. Next attempt to connect in 30 s."},
        // A cancelled start that could not put a file back, with the reason inside; the upload
        // that stopped logging in, with the count of waiting results inside.
        {"Die Turnierdatei konnte nicht wiederhergestellt werden: Datei /a/b.xml konnte nicht entfernt werden: Is a directory",
         TSprache::Englisch, "The tournament file could not be restored: File /a/b.xml could not be removed: Is a directory"},
        {"[LOGIN] Login 3-mal abgelehnt: keine weiteren Versuche, bis Benutzername oder Passwort in den Einstellungen "
         "geändert werden (1 Ergebnis wartet)",
         TSprache::Franzoesisch,
         "[LOGIN] Connexion refusée 3 fois\u00a0: plus aucune tentative tant que le nom d'utilisateur ou le mot de passe n'est "
         "pas modifié dans les paramètres (1 résultat en attente)"},
        // Unknown messages, and Dutch, stay German.
        {"Etwas ganz anderes", TSprache::Englisch, "Etwas ganz anderes"},
        {"Kein Turnier", TSprache::Niederlaendisch, "Kein Turnier"},
        {"", TSprache::Englisch, ""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(MeldungUebersetzen(U(f.deutsch), f.sprache).toStdString(), U(f.erwartet).toStdString()) << f.deutsch;
}

TEST(TextKatalogTest, ContextsAreSeparate)
{
    // Forms' translators reuse the IDS numbers for texts of their own.
    EXPECT_EQ(TTextKatalog::Text(QStringLiteral("FormGibtEsNicht"), QStringLiteral("IDS_8"), TSprache::Deutsch),
              QString());
    EXPECT_EQ(TTextUebersetzer(QStringLiteral("FormGibtEsNicht")).GetTextOrDefault(QStringLiteral("IDS_8")),
              QString());
    EXPECT_EQ(TTextKatalog::Anzahl(QStringLiteral("FormGibtEsNicht")), 0);
    EXPECT_EQ(TTextKatalog::Text(TTextKatalog::KontextDialoge(), QStringLiteral("IDS_8"), TSprache::Deutsch),
              QString());
    // Looked up in turns, one identifier keeps the text of each context (the last context
    // found is remembered).
    const QString modul = TTextKatalog::KontextDataModuleTranslation();
    const QString form = QStringLiteral("FrmMonitor");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(TTextKatalog::Text(modul, QStringLiteral("IDS_0"), TSprache::Deutsch), QStringLiteral("DYP (nicht gelost)"));
        EXPECT_EQ(TTextKatalog::Text(form, QStringLiteral("IDS_0"), TSprache::Deutsch), QStringLiteral("Profi-KO"));
        EXPECT_EQ(TTextKatalog::Text(QStringLiteral("FormGibtEsNicht"), QStringLiteral("IDS_0"), TSprache::Deutsch),
                  QString());
    }
}

TEST(TextKatalogTest, StandardDialogCaptions)
{
    struct Fall {
        const char* caption;
        TSprache sprache;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"Abort", TSprache::Deutsch, "&Abbrechen"},
        {"Abort", TSprache::Englisch, "Cancel"},
        {"Confirm", TSprache::Deutsch, "Bestätigen"},
        {"No To All", TSprache::Englisch, "No to All"},
        {"Retry", TSprache::Franzoesisch, "Réessayer"},
        {"Yes To All", TSprache::Deutsch, "A&lle Ja"},
        {"Yes To All", TSprache::Niederlaendisch, "A&lle Ja"},
        {"OK", TSprache::Franzoesisch, "OK"},
        {"Close", TSprache::Deutsch, ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(StandardDialogText(U(f.caption), f.sprache), U(f.erwartet)) << f.caption;
}

TEST(TextKatalogTest, FormatPatternsOfTheCatalogue)
{
    struct Fall {
        const char* id;
        TSprache sprache;
        double zahl;
        const char* erwartet;
    };
    const Fall zahlen[] = {
        {"IDS_92", TSprache::Deutsch, 2.26, "2,3"},
        {"IDS_92", TSprache::Englisch, 2.0, "2"},
        {"IDS_92", TSprache::Deutsch, 0.04, "0"},
        {"IDS_104", TSprache::Franzoesisch, 1.5, "1,500"},
        {"IDS_105", TSprache::Deutsch, 3.14159, "3,14"},
        {"IDS_105", TSprache::Niederlaendisch, -12.3, "-12,30"},
    };
    TTextUebersetzer uebersetzer(kIDS);
    for (const auto& f : zahlen) {
        uebersetzer.SetSprache(f.sprache);
        EXPECT_EQ(uebersetzer.FormatiereZahl(U(f.id), f.zahl), U(f.erwartet)) << f.id << " " << f.zahl;
    }

    const QTime zeit(14, 5, 33);
    uebersetzer.SetSprache(TSprache::Deutsch);
    EXPECT_EQ(uebersetzer.FormatiereZeit(QStringLiteral("IDS_61"), zeit), QStringLiteral("14:05 Uhr"));
    uebersetzer.SetSprache(TSprache::Englisch);
    EXPECT_EQ(uebersetzer.FormatiereZeit(QStringLiteral("IDS_61"), zeit), QStringLiteral("14:05"));
    uebersetzer.SetSprache(TSprache::Franzoesisch);
    EXPECT_EQ(uebersetzer.FormatiereZeit(QStringLiteral("IDS_61"), QTime(9, 0)), QStringLiteral("09:00"));
    uebersetzer.SetSprache(TSprache::Niederlaendisch);
    EXPECT_EQ(uebersetzer.FormatiereZeit(QStringLiteral("IDS_61"), QTime(0, 7)), QStringLiteral("00:07 Uhr"));
    EXPECT_EQ(uebersetzer.FormatiereZeit(QStringLiteral("IDS_61"), QTime()), QString());
}

TEST(DataModuleTranslationTest, OneInstanceFollowsTheActiveLanguage)
{
    ASSERT_EQ(DataModuleTranslation(), nullptr);
    {
        auto modul = std::make_unique<TDataModuleTranslation>();
        EXPECT_EQ(DataModuleTranslation(), modul.get());
        EXPECT_EQ(modul->Sprache(), TSprache::Deutsch);
        EXPECT_EQ(modul->GetTextOrDefault(QStringLiteral("IDS_8")), QStringLiteral("Sieg"));

        // A second module does not take the place of the first.
        { TDataModuleTranslation zweites; }
        EXPECT_EQ(DataModuleTranslation(), modul.get());

        std::vector<TSprache> gemeldet;
        QObject::connect(modul.get(), &TDataModuleTranslation::SpracheGeaendert,
                         [&gemeldet](TSprache s) { gemeldet.push_back(s); });
        modul->SetSprache(TSprache::Englisch);
        modul->SetSprache(TSprache::Englisch);
        EXPECT_EQ(modul->Sprache(), TSprache::Englisch);
        EXPECT_EQ(modul->siLang_DataModuleTranslation().Sprache(), TSprache::Englisch);
        EXPECT_EQ(DataModuleTranslation()->siLang_DataModuleTranslation().GetTextOrDefault(QStringLiteral("IDS_8")),
                  QStringLiteral("Win"));
        modul->SetSprache(TSprache::Niederlaendisch);
        EXPECT_EQ(modul->GetTextOrDefault(QStringLiteral("IDS_8")), QStringLiteral("Sieg"));
        EXPECT_EQ(gemeldet, (std::vector<TSprache>{TSprache::Englisch, TSprache::Niederlaendisch}));
    }
    EXPECT_EQ(DataModuleTranslation(), nullptr);
}
