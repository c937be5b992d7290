// The name-display dialog with real clicks: opening reports no change although it mirrors the
// settings through the boxes' handlers, the examples, the change flags and the settings it
// edits, and its texts in German and English.

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "dialogfixture.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "ui/dialogs/teinstellungendlg.h"
#include "ui_teinstellungendlg.h"

namespace {

using namespace namensanzeige;

// Runs the dialog against the settings object held by the test data. Tests prepare that object
// through Einst(), by setters or from an ini file in a temporary folder, before they construct the
// dialog, which takes no argument and is expected to show the prepared values at once. A click
// then travels from a box or the spin box to the settings, the change flag and the example label
// of its place, and the tests compare these ends. Ini() looks at the file itself, for values that
// must reach the disk or survive there.
class EinstellungenDlgTest : public DialogTest
{
protected:
    // The base set-up runs before Einst(), which dereferences the inherited FDaten. Quib.ini does
    // not exist yet at this point, so a test that writes no file starts from the values the
    // settings hold without one.
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(FOrdner.isValid());
        Einst().ReadIniFile(FOrdner.filePath(QStringLiteral("Quib.ini")), FOrdner.filePath(QStringLiteral("log")));
    }
    TEinstellungen& Einst() { return FDaten->Einstellungen(); }
    // Gives an empty array when the file cannot be opened, so that a missing file fails the
    // caller's contains() check and prints as empty text.
    QByteArray Ini() const
    {
        QFile datei(FOrdner.filePath(QStringLiteral("Quib.ini")));
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }

    // A new folder for each test, as gtest builds a new fixture object per test; it is deleted
    // with its contents when the fixture goes.
    QTemporaryDir FOrdner;
};

TEST_F(EinstellungenDlgTest, OeffnenUndSchliessenMeldetKeineAenderung)
{
    // Place 1 with numbers, place 2 without first names, place 4 with all three switches.
    Einst().SetAnzeigeTeams(Uebersicht, SNr, true);
    Einst().SetAnzeigeTeams(Infofenster, Vorname, false);
    Einst().SetAnzeigeTeams(Tabelle, SNr, true);
    Einst().SetStatistiken(true);
    Einst().SetUebersichtKleiner(2);
    TEinstellungenDlg dialog;
    dialog.show();
    EXPECT_FALSE(dialog.Aenderungen().Irgendeine());
    EXPECT_TRUE(dialog.Box(Uebersicht, SNr)->isChecked());
    EXPECT_FALSE(dialog.Box(Infofenster, Vorname)->isChecked());
    EXPECT_TRUE(dialog.ui->CheckBoxStatistiken->isChecked());
    EXPECT_FALSE(dialog.ui->CheckBoxPlatzierungenFortlaufend->isChecked());
    // The field counts pixels, two per stored step: the stored 2 appears as 4.
    EXPECT_EQ(dialog.ui->EdtPanelhoeheReduzieren->value(), 4);
    // Places whose boxes were mirrored show their example; the others the design text.
    EXPECT_EQ(dialog.BeispielLabel(Vorrunden)->text(), QStringLiteral("M. Mustermann"));
    EXPECT_EQ(dialog.BeispielLabel(Infofenster)->text(), QStringLiteral("Mustermann"));
    // The design text can be told from a computed example by its prefix and its number, 01-2345
    // where the examples have 12-3456.
    EXPECT_EQ(dialog.BeispielLabel(Tabelle)->text(), QStringLiteral("Beispiel: M.Mustermann (01-2345)"));
    // The settings are as they were.
    EXPECT_TRUE(Einst().AnzeigeTeams(Uebersicht, SNr));
    EXPECT_FALSE(Einst().AnzeigeTeams(Infofenster, Vorname));
    // Still the step 2 and not the 4 of the field: filling the field must not write its pixels
    // back.
    EXPECT_EQ(Einst().UebersichtKleiner(), 2);

    Klick(dialog.ui->BtnSchliessen);
    EXPECT_FALSE(dialog.isVisible());
    // The close button accepts; there is nothing to cancel, since clicks change the settings
    // directly.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Aenderungen().Irgendeine());
}

TEST_F(EinstellungenDlgTest, KlicksAendernEinstellungenUndFlags)
{
    // One dialog serves the whole test, so the clicks add up: a later expectation builds on the
    // boxes switched before it.
    TEinstellungenDlg dialog;
    dialog.show();
    // First names off in the registration lists; the abbreviation then changes nothing.
    Klick(dialog.Box(Anmeldung, Vorname));
    // A click toggles, so this relies on first names being on in the settings without a file.
    EXPECT_FALSE(Einst().AnzeigeTeams(Anmeldung, Vorname));
    EXPECT_TRUE(dialog.AnmeldungGeaendert());
    EXPECT_EQ(dialog.BeispielLabel(Anmeldung)->text(), QStringLiteral("Mustermann"));
    Klick(dialog.Box(Anmeldung, VornameKurz));
    EXPECT_EQ(dialog.BeispielLabel(Anmeldung)->text(), QStringLiteral("Mustermann"));
    Klick(dialog.Box(Anmeldung, SNr));
    EXPECT_EQ(dialog.BeispielLabel(Anmeldung)->text(), QStringLiteral("Mustermann (12-3456)"));
    EXPECT_TRUE(Einst().AnzeigeTeams(Anmeldung, SNr));
    // Flags are kept per place: three clicks in the registration lists leave the table's flag
    // alone.
    EXPECT_FALSE(dialog.TabelleGeaendert());

    Klick(dialog.Box(Platzierungen, SNr));
    EXPECT_TRUE(dialog.PlatzierungenGeaendert());
    // The first name is still on and abbreviated here, because the clicks above belonged to
    // another place.
    EXPECT_EQ(dialog.BeispielLabel(Platzierungen)->text(), QStringLiteral("M. Mustermann (12-3456)"));

    // The height: 0, 2, 4, 6 pixels by the arrows give 0 to 3.
    QSpinBox* hoehe = dialog.ui->EdtPanelhoeheReduzieren;
    for (int stufe = 1; stufe <= 3; ++stufe) {
        hoehe->stepUp();
        EXPECT_EQ(hoehe->value(), 2 * stufe);
        EXPECT_EQ(Einst().UebersichtKleiner(), stufe);
    }
    // 6 is the upper end of the field: one more step neither passes it nor wraps round to 0.
    hoehe->stepUp();
    EXPECT_EQ(hoehe->value(), 6);
    EXPECT_TRUE(dialog.PanelHoeheGeaendert());

    // The placings switch writes its key at once; the statistics only change the setting.
    Klick(dialog.ui->CheckBoxPlatzierungenFortlaufend);
    EXPECT_TRUE(Einst().PlatzierungenFortlaufend());
    EXPECT_TRUE(dialog.KORundenPlatzierungGeaendert());
    // Read while the dialog is still open and without a call to SpeichereEinstellungen(). Either
    // spelling of a true value is accepted.
    EXPECT_TRUE(Ini().contains("PlatzierungenFortlaufend=1") || Ini().contains("PlatzierungenFortlaufend=true")) << Ini().toStdString();
    Klick(dialog.ui->CheckBoxStatistiken);
    EXPECT_TRUE(Einst().Statistiken());
    EXPECT_TRUE(dialog.StatistikenGeaendert());
    EXPECT_FALSE(dialog.VorrundenGeandert());
    // The height has a flag of its own, so the changed UebersichtKleiner does not count as a
    // change of the overview's names.
    EXPECT_FALSE(dialog.UebersichtGeaendert());
    EXPECT_FALSE(dialog.InfofensterGeandert());
}

// A reduction from the file outside 0..3 stays as it is while the dialog is open and closed
// untouched; the field and the panel height bound it, so that no value overflows them.
TEST_F(EinstellungenDlgTest, ReduktionAusDerDateiBleibtUndRechnetBegrenzt)
{
    // One case: the text in the file, the value the settings return for it, the pixels in the
    // field and the resulting panel height.
    struct TFall {
        const char* Datei;
        int Gelesen;
        int Feld;
        int Hoehe;
    };
    // The height is 40 less two pixels per step, with the step bounded to 0..3: 3 gives 34, and
    // negative values give 40. Too large a number is already read as 3, while negative ones are
    // returned unbounded. The smallest int is written as a subtraction because 2147483648 does not
    // fit an int literal.
    const TFall faelle[] = {
        {"-2", -2, 0, 40},
        {"-2000000000", -2000000000, 0, 40},
        {"-2147483648", -2147483647 - 1, 0, 40},
        {"2147483647", 3, 6, 34},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Datei);
        QFile datei(FOrdner.filePath(QStringLiteral("Quib.ini")));
        // Truncate removes what the previous case wrote and saved.
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(QByteArray("[DISPLAY]\r\nUebersichtKleiner=") + fall.Datei + "\r\n");
        // Closing flushes the buffered text; ReadIniFile() opens the file by name and would
        // otherwise miss it.
        datei.close();
        Einst().ReadIniFile(datei.fileName(), FOrdner.filePath(QStringLiteral("log")));
        EXPECT_EQ(Einst().UebersichtKleiner(), fall.Gelesen);
        EXPECT_EQ(PanelHoehe(Einst().UebersichtKleiner()), fall.Hoehe);
        {
            // The inner block destroys the dialog before the settings are checked and saved, so
            // its destruction is covered as well.
            TEinstellungenDlg dialog;
            dialog.show();
            EXPECT_EQ(dialog.ui->EdtPanelhoeheReduzieren->value(), fall.Feld);
            Klick(dialog.ui->BtnSchliessen);
            // The field shows 0 for a stored -2; bounding the display must not count as an edit.
            EXPECT_FALSE(dialog.PanelHoeheGeaendert());
        }
        EXPECT_EQ(Einst().UebersichtKleiner(), fall.Gelesen);
        ASSERT_TRUE(Einst().SpeichereEinstellungen());
        // Saving keeps the text of the file, even for 2147483647, which the settings return as 3.
        EXPECT_TRUE(Ini().contains(QByteArray("UebersichtKleiner=") + fall.Datei)) << Ini().toStdString();
    }
}

TEST_F(EinstellungenDlgTest, TexteDeutschUndEnglisch)
{
    {
        TEinstellungenDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Einstellungen"));
        EXPECT_EQ(dialog.ui->GroupBoxUebersicht->title(), QStringLiteral("Spiele Übersicht"));
        EXPECT_EQ(dialog.Box(Tabelle, VornameKurz)->text(), QStringLiteral("Vornamen abkürzen"));
        EXPECT_EQ(dialog.ui->BtnSchliessen->text(), QStringLiteral("Schließen"));
    }
    // The language is set before the second dialog is constructed, and the texts are compared
    // without showing it. The setter takes an int, hence the cast.
    Einst().SetSprache(static_cast<int>(TSprache::Englisch));
    TEinstellungenDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(dialog.ui->LblAnzeigeTeamnamen->text(), QStringLiteral("Display of team names"));
    EXPECT_EQ(dialog.ui->GroupBoxUebersicht->title(), QStringLiteral("Matches in the overview"));
    EXPECT_EQ(dialog.ui->GroupBoxPlatzierungen->title(), QStringLiteral("Teams in the placings"));
    EXPECT_EQ(dialog.Box(Infofenster, SNr)->text(), QStringLiteral("Show player number"));
    EXPECT_EQ(dialog.ui->CheckBoxPlatzierungenFortlaufend->text(), QStringLiteral("Consecutive placings"));
    EXPECT_EQ(dialog.ui->CheckBoxStatistiken->text(), QStringLiteral("Activate statistics"));
    EXPECT_EQ(dialog.ui->BtnSchliessen->text(), QStringLiteral("Close"));
}

} // namespace
