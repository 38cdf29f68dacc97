;Name	Date	Rating	Lot	Club	Title
; a comment line

  Name Only  
Lot Zero	1.5.1990	1800+50	0	  Club  	gm
Explicit Lot	19900501	1900	1	Club	ftGM
No Lot		2000
Semi;colon	1990-01-01	2100	7	Lost	GM
Lower	90-05-01				im
Unknown Title			5		Grandmaster
