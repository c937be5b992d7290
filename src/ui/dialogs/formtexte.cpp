/*
 * Labels a form's controls and lists from the text catalogue and converts fee amounts between
 * numbers and text. The dialogs ask here for their language, build a translator with it and pass
 * it back with the form, again after a language change. Nothing is kept between calls.
 */
#include "ui/dialogs/formtexte.h"

#include <QComboBox>
#include <QString>
#include <QWidget>

#include "engines/vorrundenende.h"
#include "model/tdaten.h"
#include "ui/main/basis/widgethilfen.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/ttextuebersetzer.h"

void WendeFormtexteAn(QWidget& aForm, const TTextUebersetzer& aUebersetzer)
{
    ::WendeFormtexteAn(&aForm, aUebersetzer);
    for (QWidget* control : aForm.findChildren<QWidget*>()) {
        // The object name is the first half of the catalogue key, so a control without one has no
        // hint to look up.
        if (control->objectName().isEmpty())
            continue;
        const QString hinweis = aUebersetzer.GetTextOrDefault(control->objectName() + QStringLiteral(".Hint"));
        if (!hinweis.isEmpty())
            control->setToolTip(hinweis);
    }
}

void KOSystemTexteAn(QComboBox& aListe, const TTextUebersetzer& aUebersetzer)
{
    aListe.setItemText(KOSystemEinfach, aUebersetzer.GetTextOrDefault(QStringLiteral("EinfachKO")));
    if (aListe.count() > KOSystemDoppel)
        aListe.setItemText(KOSystemDoppel, aUebersetzer.GetTextOrDefault(QStringLiteral("DoppelKO")));
}

TSprache FormSprache()
{
    if (const TDataModuleTranslation* modul = DataModuleTranslation())
        return modul->Sprache();
    if (const TDaten* daten = Daten())
        return static_cast<TSprache>(daten->Sprache());
    return TSprache::Deutsch;
}

QString BetragAlsText(double aBetrag)
{
    return QString::number(aBetrag, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

double BetragAusText(const QString& aText)
{
    QString text = aText.trimmed();
    // The conversion takes only a point as decimal sign: " 2,5 " becomes "2.5" and yields 2.5.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double wert = text.toDouble(&ok);
    return ok ? wert : 0;
}
