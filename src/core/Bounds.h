#pragma once

namespace core {

// `value` kept between `low` and `high`. When the range is empty (`high` below `low`: a widget whose
// least size is above its greatest, a rectangle of a view not yet placed, the room left once a
// margin is taken off a control smaller than it), `low` wins, as it does where Qt sizes a widget
// whose least size is above its greatest. qBound and std::clamp are meaningless there (and stop a
// debug build): every bound that a size can cross goes through here.
template <typename T> constexpr T bounded(const T& low, const T& value, const T& high)
{
    if (value < low || high < low)
        return low;
    return high < value ? high : value;
}

} // namespace core
