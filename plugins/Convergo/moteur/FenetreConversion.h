#pragma once

// Geometry of the conversion window. The project file records the outer size of a window of this kind
// around the background picture, so the frame is fixed here rather than asked of the desktop's
// decorations: a sizable tool window with 4 pixels of border on each side and a 17-pixel title bar. The
// conversion window draws that frame itself.
namespace FenetreConversion {
constexpr float LargeurInterieureTwips = 4635.0f;
constexpr float HauteurInterieureTwips = 345.0f;
constexpr int BordurePixels = 4;
constexpr int BarreTitrePixels = 17;
constexpr int CadreLargeurPixels = 2 * BordurePixels;
constexpr int CadreHauteurPixels = BarreTitrePixels + 2 * BordurePixels;
} // namespace FenetreConversion
