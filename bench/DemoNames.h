#pragma once

// Names, first names and districts that the benchmarks' registers are made of: accents, apostrophes
// and lengths as a real register has them.
namespace bench {

inline const char* const kNoms[] = {"KOUASSI", "KONAN",  "YAO",    "N'GUESSAN", "KOFFI",
                                    "AKA",     "TRAORÉ", "BAMBA",  "OUATTARA",  "COULIBALY",
                                    "ASSI",    "BROU",   "GNAGNE", "DJÉDJÉ",    "ZADI"};
inline const char* const kPrenoms[] = {"Jean-Marc", "Aya Marie", "Emmanuel", "Grâce",  "Serge",
                                       "Adjoua",    "Paul",      "Esther",   "Samuel", "Ruth",
                                       "Josué",     "Rébecca",   "David"};
inline const char* const kVilles[] = {"Cocody", "Yopougon", "Abobo", "Marcory", "Treichville", "Koumassi"};

} // namespace bench
