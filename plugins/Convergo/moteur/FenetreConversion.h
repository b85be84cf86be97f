#pragma once

// Geometry of the conversion window. The project file records the outer size of a window of this kind
// around the background picture, so the frame is fixed here rather than asked of the desktop's
// decorations: a sizable tool window with 4 pixels of border on each side and a 17-pixel title bar.
namespace FenetreConversion {
constexpr float LargeurInterieureTwips = 4635.0f;
constexpr float HauteurInterieureTwips = 345.0f;
constexpr int CadreLargeurPixels = 8;
constexpr int CadreHauteurPixels = 25;
} // namespace FenetreConversion
