#include "engines/tdisziplin.h"

#include "engines/tvorrunde.h"
#include "model/ports/idisziplinrolloutport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/tdaten.h"

namespace {

IDisziplinRollOutPort* RollOut(int aDiszID)
{
    const TDaten* daten = Daten();
    IHauptfensterPort* hauptfenster = daten ? daten->Hauptfenster() : nullptr;
    return hauptfenster ? hauptfenster->GetRollOut(aDiszID) : nullptr;
}

} // namespace

TDisziplin::TDisziplin() = default;

TDisziplin::~TDisziplin() = default;

void TDisziplin::SetNaechsteRunde(std::unique_ptr<TVorrunde> aRunde)
{
    FNaechsteRunde = std::move(aRunde);
}

void TDisziplin::SetBtnNeueRundeEnabled(bool aValue)
{
    FBtnNeueRundeEnabled = aValue;
    if (IDisziplinRollOutPort* rollOut = RollOut(FID))
        rollOut->SetBtnNeueRundeEnabled(aValue);
}

void TDisziplin::SetBtnVorrundenBeendenEnabled(bool aValue)
{
    FBtnVorrundenBeendenEnabled = aValue;
    if (IDisziplinRollOutPort* rollOut = RollOut(FID))
        rollOut->SetBtnVorrundenBeendenEnabled(aValue);
}

void TDisziplin::SetBtnBeendenEnabled(bool aValue)
{
    FBtnBeendenEnabled = aValue;
    if (IDisziplinRollOutPort* rollOut = RollOut(FID))
        rollOut->SetBtnBeendenEnabled(aValue);
}
