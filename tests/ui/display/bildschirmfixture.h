#pragma once

// Information screens for the tests: listed in Uebersichten(), bound and shown.

#include <QApplication>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/ttisch.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/ttischanzeige.h"

// aAnzahl new screens appended to aListe and Uebersichten(); each prepared by aVorbereiten, then
// bound to its number and monitor (i, i + 1), sized aGroesse and shown.
inline void NeueBildschirme(std::vector<std::unique_ptr<TFormUebersicht>>& aListe, int aAnzahl, QSize aGroesse,
                            const std::function<void(TFormUebersicht&)>& aVorbereiten = {})
{
    const std::size_t erster = aListe.size();
    for (int i = 0; i < aAnzahl; ++i) {
        aListe.push_back(std::make_unique<TFormUebersicht>());
        Uebersichten().push_back(aListe.back().get());
    }
    for (std::size_t i = erster; i < aListe.size(); ++i) {
        TFormUebersicht& b = *aListe[i];
        if (aVorbereiten)
            aVorbereiten(b);
        b.Init(static_cast<int>(i), static_cast<int>(i) + 1);
        b.resize(aGroesse);
        b.show();
    }
    QApplication::processEvents();
}

// An active table aNummer of aDaten, occupied or free, with its rows kept in aAnzeigen.
inline TTisch* NeuerTisch(TDaten& aDaten, std::vector<std::unique_ptr<TTischAnzeige>>& aAnzeigen, int aNummer,
                          bool aBelegt)
{
    auto tisch = std::make_unique<TTisch>(aNummer);
    tisch->SetAktiv(true);
    tisch->SetBelegt(aBelegt);
    TTisch* zeiger = aDaten.AddTisch(std::move(tisch));
    aAnzeigen.push_back(std::make_unique<TTischAnzeige>(zeiger, nullptr, nullptr));
    return zeiger;
}
