// The file dialogs speak the program's language, whatever the system's is, and follow a change
// of it.

#include "ui/main/basis/dateidialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "utility/tdatamoduletranslation.h"

namespace {

// Each case sets a language, opens the save dialog and reads its title and labels while it is
// open.
TEST(Dateidialog, BeschriftungInDerSpracheDesProgramms)
{
    TDataModuleTranslation uebersetzung;
    const struct {
        TSprache Sprache;
        const char* Speichern;
        const char* Abbrechen;
        const char* Dateiname;
        const char* Titel;
    } faelle[] = {
        {TSprache::Deutsch, "Speichern", "Abbrechen", "Dateiname:", "Teilnehmerliste exportieren"},
        {TSprache::Englisch, "Save", "Cancel", "File name:", "Export list of competitors"},
        {TSprache::Franzoesisch, "Enregistrer", "Annuler", "Nom de fichier\u00a0:", "Exporter la liste des participants"},
    };
    for (const auto& fall : faelle) {
        uebersetzung.SetSprache(fall.Sprache);
        bool gesehen = false;
        // DateiSpeichern blocks until its dialog closes, so the checks are queued before the call
        // and run in the dialog's own event loop; queued after it, they would come too late.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            gesehen = true;
            EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(fall.Titel));
            EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QString::fromUtf8(fall.Speichern));
            EXPECT_EQ(dialog->labelText(QFileDialog::Reject), QString::fromUtf8(fall.Abbrechen));
            EXPECT_EQ(dialog->labelText(QFileDialog::FileName), QString::fromUtf8(fall.Dateiname));
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            // Ends the modal loop; without it the call below would keep waiting.
            dialog->reject();
        });
        EXPECT_TRUE(DateiSpeichern(nullptr, DateidialogText("TeilnehmerlisteExportieren"), {}, DateidialogText("CSVDateien"))
                        .isEmpty());
        // A failed ASSERT_NE leaves only the lambda, and a lambda that did not run fails nothing,
        // so this flag proves that the checks were reached.
        EXPECT_TRUE(gesehen);
    }
}

} // namespace
