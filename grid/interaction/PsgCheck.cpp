/*
 * Base checker hooks: both return the value unchanged, whatever the cell.
 */
#include "grid/interaction/PsgCheck.h"

String TProStringGridCheck::MarkError(int, int, const String& Value)
{
    return Value;
}

String TProStringGridCheck::Correct(int, int, const String& Value)
{
    return Value;
}
