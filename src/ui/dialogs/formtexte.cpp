#include "ui/dialogs/formtexte.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "model/tdaten.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/ttextuebersetzer.h"

void WendeFormtexteAn(QWidget& aForm, const TTextUebersetzer& aUebersetzer)
{
    const auto controls = aForm.findChildren<QWidget*>();
    for (QWidget* control : controls) {
        const QString name = control->objectName();
        if (name.isEmpty())
            continue;
        const QString text = aUebersetzer.GetTextOrDefault(name);
        if (!text.isEmpty()) {
            if (auto* knopf = qobject_cast<QAbstractButton*>(control))
                knopf->setText(text);
            else if (auto* label = qobject_cast<QLabel*>(control))
                label->setText(text);
            else if (auto* gruppe = qobject_cast<QGroupBox*>(control))
                gruppe->setTitle(text);
        }
        const QString hinweis = aUebersetzer.GetTextOrDefault(name + QStringLiteral(".Hint"));
        if (!hinweis.isEmpty())
            control->setToolTip(hinweis);
    }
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
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double wert = text.toDouble(&ok);
    return ok ? wert : 0;
}
