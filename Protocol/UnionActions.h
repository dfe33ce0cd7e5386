#pragma once

namespace protocol
{

// The "type" of a member request: what the member page is asked to do.
inline constexpr int kUnionMemberJoin = 300;
inline constexpr int kUnionMemberLeave = 400;
inline constexpr int kUnionMemberExpel = 401;
inline constexpr int kUnionMemberIntroduce = 501; // the member's own introduction

// The "type" of a manage request: what the manage page is asked to do.
inline constexpr int kUnionManageDonate = 200;
inline constexpr int kUnionManageLevelInfo = 300;
inline constexpr int kUnionManageLevelUp = 301;
inline constexpr int kUnionManageBuffOffers = 310;
inline constexpr int kUnionManageBuyBuff = 311;
inline constexpr int kUnionManageIntroduce = 910; // the union's introduction
inline constexpr int kUnionManageOpenSignup = 980;
inline constexpr int kUnionManageCloseSignup = 981;
inline constexpr int kUnionManageDissolve = 999;

} // namespace protocol
