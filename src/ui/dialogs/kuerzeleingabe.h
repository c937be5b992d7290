#pragma once

// The edit of a discipline code a user types: at most three characters, counted after the
// blanks around them and byte-order marks are dropped, so that a pasted "  EF  " stays "EF"
// instead of being cut to "  E" first. Upper case when aGross.

class QLineEdit;

inline constexpr int MaxKuerzelZeichen = 3;

void KuerzelEingabe(QLineEdit& aEdit, bool aGross);
