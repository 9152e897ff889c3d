/*
 * Names the two screen edges a banner can be requested at.
 */
#pragma once

namespace CorvaneGames {

enum class BannerAdPosition : int { TOP = 0, BOTTOM = 1 };

}  // namespace CorvaneGames
