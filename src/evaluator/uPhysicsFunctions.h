#pragma once
// Physical quantities of expressions: the gravity of the earth at a distance from its centre.

void RegisterPhysicsFunctions();
