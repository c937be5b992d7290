/*
 * Builds, captions and runs one dialog for both opening and saving; a flag chooses the mode, and
 * the two public functions differ only in that flag. The captions are looked up in the catalogue
 * under the language active at the call, so a changed language shows in the next dialog.
 */
#include "ui/main/basis/dateidialog.h"

#include <QFileDialog>

#include "utility/tdatamoduletranslation.h"
#include "utility/textkatalog.h"

namespace {

QString Dateidialog(QWidget* aParent, const QString& aTitel, const QString& aStart, const QString& aFilter,
                    bool aSpeichern)
{
    // Qt's own dialog, so that every caption comes from the catalogue in the program's language;
    // the system's dialog would speak the system's.
    QFileDialog dialog(aParent, aTitel, aStart, aFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(aSpeichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening accepts only a file that exists, while saving must also accept a name that is not
    // there yet.
    dialog.setFileMode(aSpeichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const auto text = [](const char* aID) { return DateidialogText(aID); };
    dialog.setLabelText(QFileDialog::LookIn, text("LookIn"));
    dialog.setLabelText(QFileDialog::FileName, text("FileName"));
    dialog.setLabelText(QFileDialog::FileType, text("FileType"));
    dialog.setLabelText(QFileDialog::Accept, text(aSpeichern ? "Save" : "Open"));
    dialog.setLabelText(QFileDialog::Reject, text("Cancel"));
    // Cancelling and an empty selection both give an empty string, so callers have one case to
    // test.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString DateiOeffnen(QWidget* aParent, const QString& aTitel, const QString& aOrdner, const QString& aFilter)
{
    return Dateidialog(aParent, aTitel, aOrdner, aFilter, false);
}

QString DateiSpeichern(QWidget* aParent, const QString& aTitel, const QString& aVorschlag, const QString& aFilter)
{
    return Dateidialog(aParent, aTitel, aVorschlag, aFilter, true);
}

QString DateidialogText(const char* aID)
{
    return TTextKatalog::Text(QStringLiteral("Dateidialog"), QString::fromLatin1(aID), AktiveSprache());
}
