// The platform's codes for languages and code pages, and ours.
#pragma once

#include <span>

#include "charset/engine/selection.h"

namespace brevon::charset {

/// The country and language of a three-letter code in lower case; generic for an unknown one.
Locale LocaleOfLanguage(std::string_view code);

/// A code page by the platform's number, and the character set that stands for it here.
struct CodePage {
  uint16_t number;
  kqtSTRCharSet charset;
};

inline constexpr CodePage kCodePages[] = {
    {37, 64},   {273, 65},  {278, 66},  {280, 67},  {284, 68},  {285, 69},   {290, 70},
    {297, 71},  {437, 8},   {500, 72},  {850, 9},   {851, 1},   {852, 2},    {853, 3},
    {855, 10},  {857, 4},   {860, 11},  {861, 12},  {862, 5},   {863, 13},   {864, 6},
    {865, 14},  {866, 7},   {869, 15},  {874, 16},  {891, 19},  {899, 17},   {930, 73},
    {931, 74},  {932, 18},  {936, 27},  {949, 24},  {950, 26},  {1200, 160}, {1250, 80},
    {1251, 81}, {1252, 82}, {1253, 83}, {1254, 84}, {1255, 85}, {1256, 86},
};

}  // namespace brevon::charset
