#pragma once

#include <QString>

// The files of an unpacked menu, and the names KEL expects for their copies.
namespace NomsConnus {
inline const QString BtnIni = QStringLiteral("Btn.ini");
inline const QString ImageNormale = QStringLiteral("Main.jpg");
inline const QString ImageSurvol = QStringLiteral("Hover.jpg");
inline const QString ImageClic = QStringLiteral("Clic.jpg");
inline const QString Icone = QStringLiteral("Icon.ico");
inline const QString Musique = QStringLiteral("Music.mp3");
inline const QString Filtre = QStringLiteral("Filter.bmp");

inline const QString CopieFond = QStringLiteral("ImageFond.jpg");
inline const QString CopieIcone = QStringLiteral("Icone.ico");
inline const QString CopieMusique = QStringLiteral("Musique.mp3");
inline const QString CopieFiltre = QStringLiteral("FiltreTransparence.bmp");
} // namespace NomsConnus
