#include "model/tturnier.h"

#include <algorithm>

#include "engines/tdisziplin.h"

TTurnier::TTurnier() = default;

TTurnier::~TTurnier() = default;

TDisziplin* TTurnier::Disziplin(int aSlot) const
{
    if (aSlot < 0 || aSlot >= AnzahlDisziplinen)
        return nullptr;
    return FDisziplinen[static_cast<std::size_t>(aSlot)].get();
}

void TTurnier::SetDisziplin(int aSlot, std::unique_ptr<TDisziplin> aDisziplin)
{
    if (aSlot < 0 || aSlot >= AnzahlDisziplinen)
        return;
    FDisziplinen[static_cast<std::size_t>(aSlot)] = std::move(aDisziplin);
}

void TTurnier::AddNichtAufgerufenesSpiel(TSpiel* aSpiel)
{
    if (aSpiel && std::find(FNichtAufgerufeneSpiele.begin(), FNichtAufgerufeneSpiele.end(), aSpiel)
                      == FNichtAufgerufeneSpiele.end())
        FNichtAufgerufeneSpiele.push_back(aSpiel);
}

bool TTurnier::RemoveNichtAufgerufenesSpiel(TSpiel* aSpiel)
{
    const auto it = std::find(FNichtAufgerufeneSpiele.begin(), FNichtAufgerufeneSpiele.end(), aSpiel);
    if (it == FNichtAufgerufeneSpiele.end())
        return false;
    FNichtAufgerufeneSpiele.erase(it);
    return true;
}
