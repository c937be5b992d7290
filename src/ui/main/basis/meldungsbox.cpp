/*
 * Builds the box, replaces the captions of its buttons from the catalogue and then blocks until it
 * is answered.
 */
#include "ui/main/basis/meldungsbox.h"

#include <QAbstractButton>

QMessageBox::StandardButton ZeigeMeldungsbox(QWidget* aParent, QMessageBox::Icon aSymbol, const QString& aTitel,
                                             const QString& aText, QMessageBox::StandardButtons aKnoepfe, TSprache aSprache)
{
    QMessageBox box(aSymbol, aTitel, aText, aKnoepfe, aParent);
    const struct {
        QMessageBox::StandardButton Knopf;
        const char* Text;
    } beschriftungen[] = {{QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "Cancel"}, {QMessageBox::Yes, "Yes"}, {QMessageBox::No, "No"}};
    for (const auto& b : beschriftungen) {
        // button() gives null for a button the box does not have, so the table may list more than
        // aKnoepfe asks for.
        if (QAbstractButton* knopf = box.button(b.Knopf))
            knopf->setText(StandardDialogText(QString::fromLatin1(b.Text), aSprache));
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
