;Name	Date	Rating	Lot	Club	Title
First		2000	1		
Second		abc	2		
Third		1900	3		
