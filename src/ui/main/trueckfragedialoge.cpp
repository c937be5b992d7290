#include "ui/main/trueckfragedialoge.h"

#include <QAbstractButton>
#include <QPushButton>

#include "model/tdaten.h"
#include "utility/textkatalog.h"

QMessageBox::StandardButtons TRueckfrageDialoge::Knoepfe(TRueckfrageKnoepfe aKnoepfe)
{
    switch (aKnoepfe) {
    case TRueckfrageKnoepfe::Ok:
        return QMessageBox::Ok;
    case TRueckfrageKnoepfe::OkAbbrechen:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case TRueckfrageKnoepfe::JaNein:
        return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

TRueckfrageAntwort TRueckfrageDialoge::Antwort(QMessageBox::StandardButton aKnopf, TRueckfrageKnoepfe aKnoepfe)
{
    switch (aKnopf) {
    case QMessageBox::Ok:
        return TRueckfrageAntwort::Ok;
    case QMessageBox::Yes:
        return TRueckfrageAntwort::Ja;
    case QMessageBox::No:
        return TRueckfrageAntwort::Nein;
    default:
        // Closed without a choice: the cautious answer of the box.
        return aKnoepfe == TRueckfrageKnoepfe::JaNein ? TRueckfrageAntwort::Nein
               : aKnoepfe == TRueckfrageKnoepfe::Ok   ? TRueckfrageAntwort::Ok
                                                      : TRueckfrageAntwort::Abbrechen;
    }
}

TRueckfrageAntwort TRueckfrageDialoge::Bestaetigen(const QString& aText, TRueckfrageKnoepfe aKnoepfe)
{
    const TDaten* daten = Daten();
    const auto sprache = static_cast<TSprache>(daten ? daten->Sprache() : 1);
    const bool frage = aKnoepfe != TRueckfrageKnoepfe::Ok;
    QMessageBox box(frage ? QMessageBox::Question : QMessageBox::Information,
                    StandardDialogText(frage ? QStringLiteral("Confirm") : QStringLiteral("Information"), sprache),
                    MeldungUebersetzen(aText, sprache), Knoepfe(aKnoepfe), FFenster);
    const struct {
        QMessageBox::StandardButton Knopf;
        const char* Text;
    } beschriftungen[] = {{QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "Cancel"}, {QMessageBox::Yes, "Yes"}, {QMessageBox::No, "No"}};
    for (const auto& b : beschriftungen) {
        if (QAbstractButton* knopf = box.button(b.Knopf))
            knopf->setText(StandardDialogText(QString::fromLatin1(b.Text), sprache));
    }
    return Antwort(static_cast<QMessageBox::StandardButton>(box.exec()), aKnoepfe);
}
