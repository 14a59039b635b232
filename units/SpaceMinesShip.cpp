/*
 * Sets up a flier that, besides its normal update, asks its gun to fire every frame, leaving the
 * pace to the gun's 1500 ms cooldown.
 */
#include "units/SpaceMinesShip.h"

CFlierFrames CSpaceMinesShip::s_frames({"Sp_MinesShip", {{24, 18}, {8, 18}}, 0x15FF09, 0x15FF09, true});

CSpaceMinesShip::CSpaceMinesShip()
    : CTurnedFlier(24, {1, 1, 150, ViewHalfAngle, 280, 180, 26, 300, 100, 0.3f, 1.0f})
{
}

void CSpaceMinesShip::OnInit()
{
    CFlier::OnInit();
    _MakeGun({.kind = 20, .mountY = 42.0f, .cooldownMs = 1500.0f, .level = {}, .ammunition = {}, .damage = 52u});
}

void CSpaceMinesShip::Update()
{
    CFlier::Update();
    _FireGun();
}
