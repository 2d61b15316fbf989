#pragma once

// A plain outline a colour button can carry on its face, so that faces of colours that look
// alike to a player still differ.
enum class TSymbol { Blank, Square, Circle, Cross, Diamond, Ring, Bar, Triangle, Star, TwoDots };
